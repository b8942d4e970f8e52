#!/usr/bin/python3
"""Drops files on the X window at a screen position, the way a desktop file manager does.

Usage: dropfiles.py X Y FILE...

Speaks the XDND protocol (version 5) as the drag source: owns the XdndSelection, sends
XdndEnter / XdndPosition to the XDND-aware window under (X, Y), answers the target's request
for the "text/uri-list" data with file:// URIs of the given files, sends XdndDrop once the
target accepts, and waits for XdndFinished. Under Wine the drop reaches the Windows program
as WM_DROPFILES (or through its OLE drop target) for the window at that point.

Exit status: 0 when the target accepted and finished the drop; 1 when no XDND-aware window
lies at the position, the target refused, or it did not answer in time; 2 for usage errors.
"""

import os
import select
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display
from Xlib.protocol import event

XDND_VERSION = 5
TIMEOUT_SECONDS = 10.0


def file_uri(path):
    absolute = os.path.abspath(path)
    return "file://" + urllib.parse.quote(absolute.encode("utf-8"), safe="/")


class DropSource:
    def __init__(self, x, y, files):
        self.x, self.y = x, y
        self.uri_list = "".join(file_uri(f) + "\r\n" for f in files).encode("utf-8")
        self.display = display.Display()
        self.root = self.display.screen().root
        atom = lambda name: self.display.intern_atom(name)
        self.atoms = {name: atom(name) for name in (
            "XdndAware", "XdndSelection", "XdndEnter", "XdndPosition", "XdndStatus",
            "XdndLeave", "XdndDrop", "XdndFinished", "XdndActionCopy", "XdndTypeList",
            "text/uri-list")}
        # An unmapped window of our own: the source of the drag and owner of the data.
        self.source = self.root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent,
                                              event_mask=X.PropertyChangeMask)
        self.source.change_property(self.atoms["XdndTypeList"], Xatom.ATOM, 32,
                                    [self.atoms["text/uri-list"]])
        self.source.set_selection_owner(self.atoms["XdndSelection"], X.CurrentTime)
        self.display.flush()

    def find_target(self):
        """The innermost XDND-aware window under the position, and its protocol version."""
        window = self.root
        while True:
            reply = window.translate_coords(self.root, self.x, self.y)
            child = reply.child
            if not child:
                return None, 0
            aware = child.get_full_property(self.atoms["XdndAware"], X.AnyPropertyType)
            if aware is not None and len(aware.value) > 0:
                return child, int(aware.value[0])
            window = child

    def send(self, target, name, data):
        message = event.ClientMessage(window=target, client_type=self.atoms[name],
                                      data=(32, (data + [0] * 5)[:5]))
        target.send_event(message, event_mask=0)
        self.display.flush()

    def answer_selection_request(self, request):
        # Only the URI list is offered; anything else is refused with property None.
        prop = request.property or request.target
        if request.target == self.atoms["text/uri-list"]:
            request.requestor.change_property(prop, self.atoms["text/uri-list"], 8,
                                              self.uri_list)
        else:
            prop = X.NONE
        notify = event.SelectionNotify(time=request.time, requestor=request.requestor,
                                       selection=request.selection, target=request.target,
                                       property=prop)
        request.requestor.send_event(notify, event_mask=0)
        self.display.flush()

    def wait_for(self, name, deadline):
        """Handles events until the client message `name` arrives; returns it or None."""
        while time.monotonic() < deadline:
            while self.display.pending_events():
                ev = self.display.next_event()
                if ev.type == X.SelectionRequest:
                    self.answer_selection_request(ev)
                elif ev.type == X.ClientMessage and ev.client_type == self.atoms[name]:
                    return ev
            select.select([self.display], [], [], 0.05)
        return None

    def drop(self):
        target, version = self.find_target()
        if target is None:
            print("dropfiles: no XDND-aware window at %d,%d" % (self.x, self.y), file=sys.stderr)
            return 1
        version = min(version, XDND_VERSION)
        deadline = time.monotonic() + TIMEOUT_SECONDS
        source_id = self.source.id
        self.send(target, "XdndEnter",
                  [source_id, version << 24, self.atoms["text/uri-list"], 0, 0])
        self.send(target, "XdndPosition",
                  [source_id, 0, (self.x << 16) | self.y, X.CurrentTime,
                   self.atoms["XdndActionCopy"]])
        status = self.wait_for("XdndStatus", deadline)
        if status is None or not (status.data[1][1] & 1):
            print("dropfiles: target 0x%x did not accept the drop" % target.id, file=sys.stderr)
            self.send(target, "XdndLeave", [source_id, 0, 0, 0, 0])
            return 1
        self.send(target, "XdndDrop", [source_id, 0, X.CurrentTime])
        if self.wait_for("XdndFinished", deadline) is None:
            print("dropfiles: target 0x%x did not finish the drop" % target.id, file=sys.stderr)
            return 1
        return 0


def main(argv):
    if len(argv) < 4:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        x, y = int(argv[1]), int(argv[2])
    except ValueError:
        print("dropfiles: X and Y must be whole numbers", file=sys.stderr)
        return 2
    return DropSource(x, y, argv[3:]).drop()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
