#!/usr/bin/python3
"""Reads what the X screen shows, for readying drawing targets and checking their drawings.
With QUENLO_SCREEN=wayland it reads a wlroots compositor's screen instead, through grim
(wlr-screencopy), at WAYLAND_DISPLAY (tools/targets/sway.sh sets both); with QUENLO_SCREEN=kde
through KWin's ScreenShot2 D-Bus call (tools/targets/kde.sh).

Usage:
  x_screen.py locate                     where the canvas marker's top-left is on the screen: "X Y"
  x_screen.py capture X Y W H FILE.png   saves that screen area (8-bit RGB PNG)
  x_screen.py changed X Y W H BEFORE.png how many pixels of the area differ from BEFORE.png now
  x_screen.py colours X Y W H            the area's colours, "rrggbb" a pixel, a line a row
  x_screen.py buttons                    the mouse buttons held now, e.g. "1" or "none"
  x_screen.py make-canvas W H FILE.png   a white canvas picture with the marker, for paint programs

The marker is what every target shows at its canvas's top-left: 8 x 8 pixels, magenta with its
top-right and bottom-left quarters cyan. No program's own controls look like that (a palette's
magenta or cyan swatch is one colour), so finding it on the screen tells where the canvas is.
Exit status 1 when the marker is not on the screen or the screen cannot be read, 2 on a bad
command line.
"""
import os
import struct
import subprocess
import sys
import zlib

MARKER_SIZE = 8
MAGENTA = b"\xff\x00\xff"
CYAN = b"\x00\xff\xff"


def marker_row(y):
    """The marker's row y (0..7) as RGB bytes."""
    half = MARKER_SIZE // 2
    first, second = (MAGENTA, CYAN) if y < half else (CYAN, MAGENTA)
    return first * half + second * half


def open_display():
    from Xlib import display  # only where the screen is read: make-canvas needs no X

    return display.Display()


def on_wayland():
    return os.environ.get("QUENLO_SCREEN") == "wayland"


def grim_capture(area=None):
    """(width, height, RGB bytes) of the area "X,Y WxH" (None: the whole screen), from grim."""
    command = ["grim", "-t", "ppm"] + (["-g", area] if area else []) + ["-"]
    data = subprocess.run(command, check=True, capture_output=True, timeout=20).stdout
    # P6, width, height, maximum, then the pixels after one whitespace byte.
    fields, pos = [], 2
    while len(fields) < 3:
        while data[pos : pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(int(data[pos:end]))
        pos = end
    width, height, maximum = fields
    if data[:2] != b"P6" or maximum != 255:
        raise RuntimeError("grim gave no 8-bit PPM picture")
    return width, height, data[pos + 1 : pos + 1 + width * height * 3]


def on_kwin():
    return os.environ.get("QUENLO_SCREEN") == "kde"


def kwin_capture(area=None):
    """(width, height, RGB bytes) of the area (x, y, width, height) (None: the whole screen,
    QUENLO_KWIN_SCREEN_SIZE "WxH"), read through KWin's ScreenShot2 D-Bus call by
    quenlo-kwin-screen (QUENLO_KWIN_SCREEN), which tools/targets/kde.sh allows by a desktop file."""
    if not area:
        width, height = (int(v) for v in os.environ["QUENLO_KWIN_SCREEN_SIZE"].split("x"))
        area = (0, 0, width, height)
    command = [os.environ["QUENLO_KWIN_SCREEN"]] + [str(v) for v in area]
    result = subprocess.run(command, capture_output=True, timeout=20)
    if result.returncode != 0:
        raise RuntimeError(result.stderr.decode(errors="replace").strip())
    header = b"P6\n%d %d\n255\n" % (area[2], area[3])
    if not result.stdout.startswith(header):
        raise RuntimeError("quenlo-kwin-screen gave no %dx%d picture" % (area[2], area[3]))
    return area[2], area[3], result.stdout[len(header) :]


def read_area(x, y, width, height, shown=None):
    """The screen area's pixels as RGB bytes, row by row from its top-left."""
    if on_kwin():
        return kwin_capture((x, y, width, height))[2]
    if on_wayland():
        w, h, rgb = grim_capture("%d,%d %dx%d" % (x, y, width, height))
        if (w, h) != (width, height):
            raise RuntimeError("grim gave %dx%d for an area of %dx%d" % (w, h, width, height))
        return rgb
    from Xlib import X

    shown = shown or open_display()
    root = shown.screen().root
    image = root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    if isinstance(data, str):
        data = data.encode("latin-1")
    # A 24-bit X server keeps 32 bits a pixel, blue first (least significant byte first).
    stride = len(data) // height
    if stride < width * 4:
        raise RuntimeError("unexpected screen format: %d bytes a row for %d pixels" % (stride, width))
    rgb = bytearray(width * height * 3)
    for row in range(height):
        line = data[row * stride : row * stride + width * 4]
        out = row * width * 3
        rgb[out + 0 : out + width * 3 : 3] = line[2::4]
        rgb[out + 1 : out + width * 3 : 3] = line[1::4]
        rgb[out + 2 : out + width * 3 : 3] = line[0::4]
    return bytes(rgb)


def screen_size(shown=None):
    shown = shown or open_display()
    screen = shown.screen()
    return screen.width_in_pixels, screen.height_in_pixels


def write_png(path, width, height, rgb):
    """Writes RGB bytes as an 8-bit RGB PNG (no filtering)."""
    rows = b"".join(b"\0" + rgb[y * width * 3 : (y + 1) * width * 3] for y in range(height))
    write_chunks(path, struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0), rows)


def write_chunks(path, header, rows, palette=None):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        if palette:
            out.write(chunk(b"PLTE", palette))
        out.write(chunk(b"IDAT", zlib.compress(rows, 1)))
        out.write(chunk(b"IEND", b""))


def read_png(path):
    """Reads an 8-bit RGB or RGBA PNG without interlacing (ours, or ImageMagick's PNG24/PNG32);
    returns (width, height, RGB bytes). Raises ValueError for anything else."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is no PNG file" % path)
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8 : pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    if header is None:
        raise ValueError("%s has no header" % path)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: expected an 8-bit RGB or RGBA PNG without interlacing" % path)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    if len(raw) < (stride + 1) * height:
        raise ValueError("%s is cut short" % path)
    rgb = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1 : (y + 1) * (stride + 1)])
        unfilter(kind, line, previous, channels)
        rgb += line if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3)
        previous = line
    return width, height, bytes(rgb)


def unfilter(kind, line, previous, step):
    if kind == 0:
        return
    for i in range(len(line)):
        left = line[i - step] if i >= step else 0
        up = previous[i]
        if kind == 1:
            line[i] = (line[i] + left) & 0xFF
        elif kind == 2:
            line[i] = (line[i] + up) & 0xFF
        elif kind == 3:
            line[i] = (line[i] + (left + up) // 2) & 0xFF
        elif kind == 4:
            corner = previous[i - step] if i >= step else 0
            estimate = left + up - corner
            a, b, c = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
            line[i] = (line[i] + (left if a <= b and a <= c else up if b <= c else corner)) & 0xFF
        else:
            raise ValueError("unknown PNG filter %d" % kind)


def find_marker(width, height, rgb):
    """The marker's top-left (x, y) in an RGB picture, or None."""
    first = marker_row(0)
    stride = width * 3
    pos = rgb.find(first)
    while pos >= 0:
        x, y = (pos % stride) // 3, pos // stride
        if pos % 3 == 0 and x + MARKER_SIZE <= width and y + MARKER_SIZE <= height:
            if all(
                rgb[(y + row) * stride + x * 3 : (y + row) * stride + (x + MARKER_SIZE) * 3] == marker_row(row)
                for row in range(MARKER_SIZE)
            ):
                return x, y
        pos = rgb.find(first, pos + 1)
    return None


def changed_pixels(width, height, before, after):
    """The (x, y) of every pixel that differs between two RGB pictures of one size."""
    stride = width * 3
    changed = []
    for y in range(height):
        old, new = before[y * stride : (y + 1) * stride], after[y * stride : (y + 1) * stride]
        if old == new:
            continue
        changed.extend((x, y) for x in range(width) if old[x * 3 : x * 3 + 3] != new[x * 3 : x * 3 + 3])
    return changed


def write_canvas_png(path, width, height):
    """Writes a white canvas picture with the marker at its top-left as an indexed PNG whose
    palette is white, black, magenta, cyan. A paint program that keeps the file's palette then
    paints in black with its first drawing colour (palette entry 1) from the start."""
    palette = b"\xff\xff\xff" + b"\x00\x00\x00" + MAGENTA + CYAN
    index = {MAGENTA: 2, CYAN: 3}
    rows = []
    for y in range(height):
        row = bytearray(width)
        if y < MARKER_SIZE:
            pattern = marker_row(y)
            row[:MARKER_SIZE] = bytes(index[pattern[i * 3 : i * 3 + 3]] for i in range(MARKER_SIZE))
        rows.append(b"\0" + bytes(row))
    write_chunks(path, struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0), b"".join(rows), palette)


def held_buttons():
    """The mouse buttons held now, as a list of numbers 1..5."""
    from Xlib import X

    mask = open_display().screen().root.query_pointer().mask
    bits = (X.Button1Mask, X.Button2Mask, X.Button3Mask, X.Button4Mask, X.Button5Mask)
    return [number + 1 for number, bit in enumerate(bits) if mask & bit]


def area_arguments(args):
    if len(args) < 4:
        raise ValueError("expected X Y W H")
    x, y, width, height = (int(v) for v in args[:4])
    if width <= 0 or height <= 0 or x < 0 or y < 0:
        raise ValueError("the area %s is empty or off the screen" % " ".join(args[:4]))
    return x, y, width, height


def main(args):
    if not args:
        sys.stderr.write(__doc__)
        return 2
    command, rest = args[0], args[1:]
    try:
        if command == "locate" and not rest:
            if on_kwin():
                width, height, rgb = kwin_capture()
            elif on_wayland():
                width, height, rgb = grim_capture()
            else:
                width, height = screen_size()
                rgb = read_area(0, 0, width, height)
            found = find_marker(width, height, rgb)
            if found is None:
                return 1
            print("%d %d" % found)
        elif command == "capture" and len(rest) == 5:
            x, y, width, height = area_arguments(rest)
            write_png(rest[4], width, height, read_area(x, y, width, height))
        elif command == "changed" and len(rest) == 5:
            x, y, width, height = area_arguments(rest)
            w, h, before = read_png(rest[4])
            if (w, h) != (width, height):
                raise ValueError("%s is %dx%d, the area %dx%d" % (rest[4], w, h, width, height))
            print(len(changed_pixels(width, height, before, read_area(x, y, width, height))))
        elif command == "colours" and len(rest) == 4:
            x, y, width, height = area_arguments(rest)
            rgb = read_area(x, y, width, height)
            for row in range(height):
                print(" ".join(rgb[(row * width + i) * 3 : (row * width + i + 1) * 3].hex() for i in range(width)))
        elif command == "buttons" and not rest:
            print(" ".join(str(b) for b in held_buttons()) or "none")
        elif command == "make-canvas" and len(rest) == 3:
            width, height = int(rest[0]), int(rest[1])
            if not (MARKER_SIZE <= width <= 10000 and MARKER_SIZE <= height <= 10000):
                raise ValueError("canvas size %dx%d out of range" % (width, height))
            write_canvas_png(rest[2], width, height)
        else:
            sys.stderr.write(__doc__)
            return 2
    except ValueError as error:
        sys.stderr.write("x_screen: %s\n" % error)
        return 2
    except Exception as error:  # no display, a window gone: the caller polls or fails clearly
        sys.stderr.write("x_screen: %s: %s\n" % (type(error).__name__, error))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
