#!/usr/bin/python3
"""Holds an active grab of the X pointer until it is ended (SIGTERM, SIGINT) or SECONDS pass.

Under Wine on X, a program's SetCursorPos warps the X pointer, and the X server reports each
warp back to whichever Wine window lies under the pointer; that window's process turns the
report into a hardware mouse move, which can arrive after the program has moved on and put
the cursor, and the next press, back where it was. While another client holds the pointer,
Wine does not warp it: cursor moves stay inside Wine, in order, as a program on Windows sees
them. The end-to-end drawing tests and the headless demo hold the pointer for the length of a
drawing run.

Usage: hold_pointer.py [SECONDS]   (prints "held" once the grab is in place)
"""
import signal
import sys
import time

from Xlib import X, display


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 600.0
    screen = display.Display()
    root = screen.screen().root
    status = root.grab_pointer(False, X.ButtonPressMask | X.ButtonReleaseMask | X.PointerMotionMask,
                               X.GrabModeAsync, X.GrabModeAsync, X.NONE, X.NONE, X.CurrentTime)
    if status != X.GrabSuccess:
        print("grab refused: %d" % status, file=sys.stderr)
        return 1
    screen.sync()
    print("held", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        time.sleep(seconds)
    except KeyboardInterrupt:
        pass
    screen.ungrab_pointer(X.CurrentTime)
    screen.sync()
    return 0


if __name__ == "__main__":
    sys.exit(main())
