#!/usr/bin/env bash
# The largest picture: one of exactly the pixel limit (8192 x 8192) loads in the 32-bit
# program and its status text counts its points; one a row over the limit is refused the way
# a broken file is (a message box saying it is too large), the picture before it stays, and
# the program goes on and ends normally.
source "$(dirname "$0")/e2e_common.sh"

# Grey PNGs, white but for a 4 x 2 block of black pixels: 8 points at strength 0.
make_png() {
  "$PYTHON" - "$1" "$2" "$3" <<'PY'
import struct, sys, zlib
path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
white = b"\x00" + b"\xff" * width
black = bytearray(white)
black[1 + 100 : 1 + 104] = b"\x00" * 4
packer = zlib.compressobj(9)
data = b"".join(packer.compress(bytes(black) if y in (200, 201) else white) for y in range(height))
data += packer.flush()
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
with open(path, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", data) + chunk(b"IEND", b""))
PY
}
make_png "$WORK/at_limit.png" 8192 8192 || fail "could not make the picture at the limit"
make_png "$WORK/over_limit.png" 8192 8193 || fail "could not make the picture over the limit"

note "a picture of exactly the limit"
start_quenlo "$(windows_path "$WORK/at_limit.png")"
wait_for 300 log_has "该图有8个黑点" || fail "the picture at the limit did not load with its 8 points"
probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 60
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE after the picture at the limit"

note "a picture one row over the limit"
count=$(builtin_points)
start_quenlo "$(windows_path "$WORK/over_limit.png")"
probe wait-text "$BOX" $MESSAGE_TEXT "该图片太大" 120 >/dev/null ||
  fail "no message box saying the picture over the limit is too large"
dismiss_box "$(probe text "$BOX" $MESSAGE_TEXT 5)"
log_has "该图有${count}个黑点" || fail "the built-in picture did not stay after the refusal"
probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 60
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE after the picture over the limit"
echo "PASS"
