#!/usr/bin/python3
"""A small GTK 3 drawing canvas, a drawing target as GTK paint programs take the mouse.

Usage: gtk_canvas.py WIDTH HEIGHT compressed|uncompressed

A white canvas of WIDTH x HEIGHT pixels with the marker (x_screen.py) at its top-left: a press
of the left button puts a dot, each motion with it down a pixel-exact line from the last
position, as the test pages' pen does. "compressed" keeps GTK's motion compression (its
default: the motion events that queue up before a frame reach the program as one, the last),
"uncompressed" turns it off (Gdk.Window.set_event_compression). The window's title is
"quenlo-gtk-MODE ready" once the canvas has been painted. The cursor is hidden over the canvas,
as on the test pages (a compositor without a cursor plane paints it into the screen).
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402
import cairo  # noqa: E402

MARKER_SIZE = 8


def plot_line(put, x0, y0, x1, y1):
    """Bresenham from (x0, y0) to (x1, y1), both ends included."""
    dx, sx = abs(x1 - x0), 1 if x0 < x1 else -1
    dy, sy = -abs(y1 - y0), 1 if y0 < y1 else -1
    error = dx + dy
    while True:
        put(x0, y0)
        if x0 == x1 and y0 == y1:
            return
        twice = 2 * error
        if twice >= dy:
            error += dy
            x0 += sx
        if twice <= dx:
            error += dx
            y0 += sy


class Canvas(Gtk.Window):
    def __init__(self, width, height, mode):
        super().__init__(title="quenlo-gtk-" + mode)
        self.mode = mode
        self.surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
        paint = cairo.Context(self.surface)
        paint.set_source_rgb(1, 1, 1)
        paint.paint()
        half = MARKER_SIZE // 2
        paint.set_source_rgb(1, 0, 1)
        paint.rectangle(0, 0, MARKER_SIZE, MARKER_SIZE)
        paint.fill()
        paint.set_source_rgb(0, 1, 1)
        paint.rectangle(half, 0, half, half)
        paint.rectangle(0, half, half, half)
        paint.fill()
        self.ink = cairo.Context(self.surface)
        self.ink.set_source_rgb(0, 0, 0)
        self.last = None
        self.shown = False

        self.area = Gtk.DrawingArea()
        self.area.set_size_request(width, height)
        self.area.add_events(
            Gdk.EventMask.BUTTON_PRESS_MASK
            | Gdk.EventMask.BUTTON_RELEASE_MASK
            | Gdk.EventMask.POINTER_MOTION_MASK
        )
        self.area.connect("draw", self.on_draw)
        self.area.connect("button-press-event", self.on_press)
        self.area.connect("button-release-event", self.on_release)
        self.area.connect("motion-notify-event", self.on_motion)
        self.area.connect("realize", self.on_realize)
        self.add(self.area)
        self.set_resizable(False)
        self.connect("destroy", Gtk.main_quit)

    def on_realize(self, area):
        window = area.get_window()
        window.set_event_compression(self.mode == "compressed")
        window.set_cursor(Gdk.Cursor.new_from_name(area.get_display(), "none"))

    def on_draw(self, area, context):
        context.set_source_surface(self.surface, 0, 0)
        context.paint()
        if not self.shown:
            self.shown = True
            self.set_title("quenlo-gtk-%s ready" % self.mode)

    def put(self, x, y):
        self.ink.rectangle(x, y, 1, 1)
        self.ink.fill()
        self.area.queue_draw_area(x, y, 1, 1)

    def on_press(self, area, event):
        if event.button == 1:
            self.last = (int(event.x), int(event.y))
            self.put(*self.last)
        return True

    def on_release(self, area, event):
        if event.button == 1:
            self.last = None
        return True

    def on_motion(self, area, event):
        if self.last is None or not event.state & Gdk.ModifierType.BUTTON1_MASK:
            return True
        here = (int(event.x), int(event.y))
        plot_line(self.put, self.last[0], self.last[1], here[0], here[1])
        self.last = here
        return True


def main(args):
    if len(args) != 3 or args[2] not in ("compressed", "uncompressed"):
        sys.stderr.write(__doc__)
        return 2
    Canvas(int(args[0]), int(args[1]), args[2]).show_all()
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
