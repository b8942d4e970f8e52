#!/usr/bin/python3
"""Compares a practice-canvas drawing with the points of a picture.

Usage: compare_drawing.py DRAWING.bmp POINTS.txt DX DY [FROM_X]
  DRAWING.bmp  the practice canvas's saved drawing (24-bit BMP)
  POINTS.txt   "W H N" then N lines "x y", as quenlo-cli process prints them
  DX DY        where picture point (0, 0) lies in the drawing (start cursor - drawing origin)
  FROM_X       only the drawing's columns from FROM_X on are compared (another run drew left
               of them)
Exit 0 when the drawing's dark pixels, shifted by -DX, -DY, are exactly the points; otherwise
prints how many are missing and extra, with a few of each, and exits 1.
"""
import struct
import sys


def dark_pixels(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit("%s is no BMP file" % path)
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 24 or width <= 0 or height <= 0:
        sys.exit("%s: expected a bottom-up 24-bit BMP" % path)
    stride = (width * 3 + 3) & ~3
    if offset + stride * height > len(data):
        sys.exit("%s is cut short" % path)
    dark = set()
    for y in range(height):
        row = offset + (height - 1 - y) * stride
        for x in range(width):
            blue, green, red = data[row + 3 * x : row + 3 * x + 3]
            if blue + green + red < 3 * 128:
                dark.add((x, y))
    return dark


def picture_points(path):
    lines = open(path).read().split("\n")
    count = int(lines[0].split()[2])
    points = {tuple(int(v) for v in line.split()) for line in lines[1 : 1 + count]}
    if len(points) != count:
        sys.exit("%s: expected %d distinct points, found %d" % (path, count, len(points)))
    return points


def compare(points, drawn, tolerance=0):
    """The points with no drawn pixel within `tolerance` pixels (in x and in y), and the drawn
    pixels with no point that near: (missing, extra), both sorted. Tolerance 0 is exact."""
    if tolerance <= 0:
        return sorted(points - drawn), sorted(drawn - points)
    near = [(dx, dy) for dx in range(-tolerance, tolerance + 1) for dy in range(-tolerance, tolerance + 1)]

    def has_near(pixel, others):
        return any((pixel[0] + dx, pixel[1] + dy) in others for dx, dy in near)

    return (sorted(p for p in points if not has_near(p, drawn)),
            sorted(p for p in drawn if not has_near(p, points)))


def report(points, drawn, tolerance=0):
    """Prints the figures of compare() as one line, with a few of each difference after it;
    returns the exit status: 0 when nothing is missing or extra."""
    missing, extra = compare(points, drawn, tolerance)
    print("points %d, drawn %d, missing %d, extra %d" % (len(points), len(drawn), len(missing), len(extra)))
    if missing or extra:
        print("missing (first 10): %s" % missing[:10])
        print("extra (first 10): %s" % extra[:10])
        return 1
    return 0


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    dx, dy = int(sys.argv[3]), int(sys.argv[4])
    from_x = int(sys.argv[5]) if len(sys.argv) == 6 else 0
    drawn = {(x - dx, y - dy) for x, y in dark_pixels(sys.argv[1]) if x >= from_x}
    return report(picture_points(sys.argv[2]), drawn)


if __name__ == "__main__":
    sys.exit(main())
