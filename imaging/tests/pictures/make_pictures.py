#!/usr/bin/env python3
"""Regenerates the decoder test pictures in this folder with ImageMagick's convert.

The pictures are tiny and committed; run this only to change them:
    python3 imaging/tests/pictures/make_pictures.py
The good pictures are the same few drawings saved in several formats; the damaged ones are
good files mutated here byte by byte (with PNG checksums recomputed where a test needs the
damage to sit past the checksum).
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONVERT = "/usr/bin/convert"  # ImageMagick itself, not a wrapper earlier on PATH

# The reference drawing; canvas_test.cpp holds the same art.
REFERENCE = [
    "RGBWKY-",
    "GBWKY-T",
    "BWKY-TR",
    "WKY-TRG",
    "KY-TRGB",
]
LEGEND = {
    "R": (255, 0, 0),
    "G": (0, 255, 0),
    "B": (0, 0, 255),
    "W": (255, 255, 255),
    "K": (0, 0, 0),
    "Y": (255, 255, 0),
    "-": (128, 128, 128),
    "T": (12, 200, 100),
}


def ppm(rows):
    """A text PPM of rows of (r, g, b)."""
    lines = ["P3", f"{len(rows[0])} {len(rows)}", "255"]
    for row in rows:
        lines.append(" ".join(f"{r} {g} {b}" for r, g, b in row))
    return "\n".join(lines) + "\n"


def convert(*args):
    # No time stamps, so that a rerun changes no file that did not change.
    subprocess.run([CONVERT, *args[:-1], "-define", "png:exclude-chunks=date,time", args[-1]],
                   check=True)


def out(name):
    return os.path.join(HERE, name)


def chunks(png):
    """The chunks of a PNG file as (type, data) pairs."""
    at, found = 8, []
    while at + 8 <= len(png):
        (length,) = struct.unpack(">I", png[at : at + 4])
        kind = png[at + 4 : at + 8]
        found.append((kind, png[at + 8 : at + 8 + length]))
        at += 12 + length
    return found


def png_of(chunk_list):
    body = b"".join(
        struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        for kind, data in chunk_list
    )
    return b"\x89PNG\r\n\x1a\n" + body


def write(name, data):
    with open(out(name), "wb") as f:
        f.write(data)


def read(name):
    with open(out(name), "rb") as f:
        return f.read()


def main():
    if not os.path.exists(CONVERT):
        sys.exit("make_pictures: ImageMagick's convert is not installed")
    work = tempfile.mkdtemp()
    try:
        make(work)
    finally:
        shutil.rmtree(work)


def make(work):
    reference = os.path.join(work, "reference.ppm")
    with open(reference, "w") as f:
        f.write(ppm([[LEGEND[c] for c in row] for row in REFERENCE]))
    # Over 16 colours, so that a paletted BMP takes 8 bits per pixel.
    gradient = os.path.join(work, "gradient.ppm")
    with open(gradient, "w") as f:
        f.write(ppm([[(x * 12, 255 - x * 12, (x * 40 + y * 90) % 256) for x in range(20)]
                     for y in range(3)]))

    # The reference drawing in every lossless form the decoders read.
    convert(reference, "PNG24:" + out("reference_rgb.png"))
    convert(reference, "PNG8:" + out("reference_palette.png"))
    convert(reference, "-interlace", "PNG", "PNG24:" + out("reference_interlaced.png"))
    convert(reference, "-depth", "16", "PNG48:" + out("reference_16bit.png"))
    convert(reference, "-alpha", "set", "PNG32:" + out("reference_opaque_alpha.png"))
    convert(reference, "GIF:" + out("reference.gif"))
    convert(reference, "-interlace", "GIF", "GIF:" + out("reference_interlaced.gif"))
    convert(reference, "BMP3:" + out("reference_24bit.bmp"))
    convert(reference, "-type", "Palette", "-compress", "None", "BMP3:" + out("reference_4bit.bmp"))
    convert(reference, "-alpha", "set", "BMP:" + out("reference_32bit_v5.bmp"))
    convert(gradient, "PNG24:" + out("gradient.png"))
    convert(gradient, "GIF:" + out("gradient.gif"))
    convert(gradient, "-type", "Palette", "-compress", "None", "BMP3:" + out("gradient_8bit.bmp"))
    convert(gradient, "-type", "Palette", "-compress", "RLE", "BMP3:" + out("gradient_rle8.bmp"))
    # Two colours: 1-bit grey PNG, 1-bit BMP.
    convert(reference, "-threshold", "50%", "-type", "Bilevel", "PNG:" + out("bilevel.png"))
    convert(reference, "-threshold", "50%", "-type", "Bilevel", "BMP3:" + out("bilevel.bmp"))
    convert(reference, "-colorspace", "Gray", "PNG:" + out("gray.png"))
    convert(reference, "-colorspace", "Gray", "BMP3:" + out("gray.bmp"))
    # OS/2 bitmaps: the 12-byte core header, colour tables of 3-byte entries.
    convert(reference, "-type", "TrueColor", "BMP2:" + out("reference_os2_24bit.bmp"))
    convert(reference, "-type", "Palette", "BMP2:" + out("reference_os2_4bit.bmp"))
    convert(gradient, "-type", "Palette", "BMP2:" + out("gradient_os2_8bit.bmp"))
    convert(reference, "-threshold", "50%", "-type", "Bilevel", "BMP2:" + out("bilevel_os2.bmp"))
    # 16-bit BMP (5-6-5 masks in a V5 header): levels are rounded to 5 or 6 bits.
    convert(reference, "-define", "bmp:subtype=RGB565", "BMP:" + out("reference_565.bmp"))

    # Transparency: each file with the same picture flattened onto white as a 24-bit BMP.
    fade = os.path.join(work, "fade.png")
    convert(reference, "(", "-size", "7x5", "gradient:white-black", ")", "-alpha", "off",
            "-compose", "CopyOpacity", "-composite", "PNG32:" + fade)
    shutil.copy(fade, out("alpha.png"))
    convert(fade, "-colorspace", "Gray", "PNG:" + out("gray_alpha.png"))
    convert(fade, "-channel", "A", "-threshold", "50%", "+channel", "PNG8:" + out("palette_trns.png"))
    convert(fade, "-channel", "A", "-threshold", "50%", "+channel", "GIF:" + out("transparent.gif"))
    for name in ("alpha.png", "gray_alpha.png", "palette_trns.png", "transparent.gif"):
        convert(out(name), "-background", "white", "-alpha", "remove", "-alpha", "off",
                "-type", "TrueColor", "BMP3:" + out(name.replace(".", "_") + "_on_white.bmp"))

    # A first frame smaller than the logical screen, placed at (3, 2); a second frame after it.
    small = os.path.join(work, "small.gif")
    convert("-size", "4x3", "xc:red", "-fill", "blue", "-draw", "point 0,0", small)
    convert(small, "-repage", "9x7+3+2", "(", "-size", "9x7", "xc:lime", "-repage", "9x7+0+0",
            ")", "GIF:" + out("frame_offset.gif"))
    convert("-size", "9x7", "xc:white", small, "-geometry", "+3+2", "-composite", "-type",
            "TrueColor", "BMP3:" + out("frame_offset_gif_on_white.bmp"))

    # JPEG: the decoded size must match what identify reports; colour spaces and layouts.
    photo = os.path.join(work, "photo.png")
    convert("-size", "37x23", "gradient:orange-navy", photo)
    convert(photo, "-quality", "90", "JPEG:" + out("photo.jpg"))
    convert(photo, "-colorspace", "Gray", "JPEG:" + out("photo_gray.jpg"))
    convert(photo, "-colorspace", "CMYK", "JPEG:" + out("photo_cmyk.jpg"))
    convert(photo, "-interlace", "JPEG", "JPEG:" + out("photo_progressive.jpg"))
    convert("-size", "640x480", "gradient:white-black", "-quality", "30",
            "JPEG:" + out("photo_640x480.jpg"))

    damage()


def damage():
    """Damaged files, each made from a good one."""
    png = read("reference_rgb.png")
    parts = chunks(png)
    ihdr = parts[0][1]
    # IHDR with a wrong checksum.
    write("damaged_crc.png", png[:29] + bytes([png[29] ^ 0xFF]) + png[30:])
    # No image data.
    write("damaged_no_idat.png", png_of([c for c in parts if c[0] != b"IDAT"]))
    # Image data that does not inflate (valid checksums).
    write("damaged_zlib.png", png_of([(k, b"\x78\x9c" + bytes(range(40)) if k == b"IDAT" else d)
                                      for k, d in parts]))
    # Image data that inflates to too few rows.
    rows = zlib.compress(b"\x00" + b"\x00" * 21)
    write("damaged_short_idat.png", png_of([(k, rows if k == b"IDAT" else d) for k, d in parts]))
    # 100000 x 100000 declared, with a valid checksum: refused from the header.
    write("huge.png", png_of([(b"IHDR", struct.pack(">II", 100000, 100000) + ihdr[8:])] +
                             [c for c in parts if c[0] != b"IHDR"]))

    gif = read("reference.gif")
    # Logical screen 65535 x 65535 (the first frame stays 7 x 5).
    write("huge.gif", gif[:6] + b"\xff\xff\xff\xff" + gif[10:])
    # Header, screen and trailer only: no picture.
    write("damaged_no_image.gif", b"GIF89a\x01\x00\x01\x00\x00\x00\x00;")
    # The image data replaced by codes past the table (LZW minimum code size kept).
    start = gif.index(b",")  # image descriptor
    packed = gif[start + 9]
    table = 3 * (2 << (packed & 7)) if packed & 0x80 else 0
    data = start + 10 + table + 1  # after the minimum code size
    write("damaged_lzw.gif", gif[:data] + b"\x05\xff\xff\xff\xff\xff\x00;")
    # Cut inside the image data.
    write("damaged_truncated.gif", gif[: data + 4])

    # 100000 x 100000 declared in the info header: refused from the header.
    bmp24 = read("reference_24bit.bmp")
    write("huge.bmp", bmp24[:18] + struct.pack("<ii", 100000, 100000) + bmp24[26:])

    jpg = read("photo.jpg")
    sof = jpg.index(b"\xff\xc0")
    # 65500 x 65500 in the frame header: refused from the header.
    write("huge.jpg", jpg[: sof + 5] + struct.pack(">HH", 65500, 65500) + jpg[sof + 9 :])
    # The frame header's marker changed into an unknown APP marker: no frame.
    write("damaged_no_frame.jpg", jpg[:sof] + b"\xff\xef" + jpg[sof + 2 :])
    # The start of the scan data cut off right after the headers.
    sos = jpg.index(b"\xff\xda")
    write("damaged_no_scan.jpg", jpg[:sos])
    # Ends early: libjpeg would fill the missing rows with grey and only warn.
    gradient = read("photo_640x480.jpg")
    sos = gradient.index(b"\xff\xda")
    scan_header = 2 + struct.unpack(">H", gradient[sos + 2 : sos + 4])[0]
    # The headers and the scan's header, but no scan data at all.
    write("damaged_header_only.jpg", gradient[: sos + scan_header])
    # Cut after about a third of the scan data.
    write("damaged_truncated.jpg", gradient[: sos + scan_header + (len(gradient) - sos) // 3])

    # Cut in the middle of the image data.
    gradient_png = read("gradient.png")
    idat = gradient_png.index(b"IDAT")
    write("damaged_truncated.png", gradient_png[: idat + 4 + 17])

    bmp = read("reference_24bit.bmp")
    # Pixel data offset past the end of the file.
    write("damaged_offset.bmp", bmp[:10] + struct.pack("<I", len(bmp) + 1) + bmp[14:])
    # A 4-bit file whose colour count promises more entries than the file holds.
    bmp4 = read("reference_4bit.bmp")
    write("damaged_colour_count.bmp", bmp4[:46] + struct.pack("<I", 0x10000000) + bmp4[50:])

    write("not_a_picture.txt", b"not a picture\n")


if __name__ == "__main__":
    main()
