#!/usr/bin/python3
"""Compares what a target shows on the screen with the points of a picture drawn into it.

Usage: compare_screen.py X Y POINTS.txt BEFORE.png [--tolerance T] [--after FILE.png] [--keep FILE.png]
  X Y          the screen position of picture point (0, 0): the drawing's --at point
  POINTS.txt   "W H N" then N lines "x y", as quenlo-cli process prints them
  BEFORE.png   the W x H screen area from X, Y captured before the drawing
               (x_screen.py capture X Y W H BEFORE.png), or "-" for none
  --tolerance  a point counts as drawn with ink within T pixels of it (in x and in y), and an
               ink pixel counts as extra only with no point that near; 0 (the default) is exact
  --after      compare this capture of the area instead of the screen now
  --keep       save the capture compared, to look at it

Ink is every pixel that differs from BEFORE.png: whatever the target painted, in any colour,
anti-aliased fringes included, and nothing that was there before (the canvas's marker, a test
dot, a page's own marks). Without BEFORE.png, ink is what is darker than mid-grey, as in
app/tests/compare_drawing.py. Prints "points N, drawn D, missing M, extra E" (drawn: ink pixels)
and exits 0 when nothing is missing or extra, 1 otherwise, 2 on a bad command line.
"""
import argparse
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "..", "app", "tests"))
import compare_drawing  # noqa: E402
import x_screen  # noqa: E402


def ink(width, height, before, after):
    if before is None:
        return {
            (i % width, i // width)
            for i in range(width * height)
            if after[3 * i] + after[3 * i + 1] + after[3 * i + 2] < 3 * 128
        }
    return set(x_screen.changed_pixels(width, height, before, after))


def main(argv):
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("x", type=int)
    parser.add_argument("y", type=int)
    parser.add_argument("points")
    parser.add_argument("before")
    parser.add_argument("--tolerance", type=int, default=0)
    parser.add_argument("--after")
    parser.add_argument("--keep")
    args = parser.parse_args(argv)

    with open(args.points) as listing:
        header = listing.readline().split()
    if len(header) != 3:
        parser.error("%s does not start with 'W H N'" % args.points)
    width, height = int(header[0]), int(header[1])
    points = compare_drawing.picture_points(args.points)

    def load(path):
        w, h, rgb = x_screen.read_png(path)
        if (w, h) != (width, height):
            parser.error("%s is %dx%d, the picture %dx%d" % (path, w, h, width, height))
        return rgb

    before = None if args.before == "-" else load(args.before)
    if args.after:
        after = load(args.after)
    else:
        after = x_screen.read_area(args.x, args.y, width, height)
    if args.keep:
        x_screen.write_png(args.keep, width, height, after)
    return compare_drawing.report(points, ink(width, height, before, after), args.tolerance)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
