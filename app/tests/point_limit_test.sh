#!/usr/bin/env bash
# A picture with more black points than a run can plan (kMaxPlannedPoints): it is kept and
# shown, a message box says it cannot be drawn at that size, the estimate says so instead of
# planning it, and F5 draws nothing but says why in the log; the window answers throughout.
source "$(dirname "$0")/e2e_common.sh"
ILLUSTRATION=$(control_id kIllustration)
# kMaxPlannedPoints as drawing/stroke_planner.h works it out.
planner=$TESTS_DIR/../../drawing/stroke_planner.h
bytes=$(sed -n 's/.*kPlanBytesPerPoint = \([0-9]*\);.*/\1/p' "$planner")
shift=$(sed -n 's/.*kPlanAddressBytes = std::size_t{1} << \([0-9]*\);.*/\1/p' "$planner")
limit=$(((1 << ${shift:-0}) / ${bytes:-1}))

# A black PNG of 8192 x 600 pixels: 4,915,200 points, over the limit.
"$PYTHON" - "$WORK/black.png" <<'PY' || fail "could not make the picture"
import struct, sys, zlib
width, height = 8192, 600
row = b"\x00" + b"\x00" * width
data = zlib.compress(row * height, 9)
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", data) + chunk(b"IEND", b""))
PY
points=$((8192 * 600))
[ -n "$limit" ] && [ "$points" -gt "$limit" ] || fail "the limit '$limit' is not below $points"

start_quenlo "$(windows_path "$WORK/black.png")"
message=$(probe wait-text "$BOX" $MESSAGE_TEXT "不能作画" 120) || fail "no message box about the points"
[[ "$message" == *"$points"*"$limit"* ]] || fail "message: '$message'"
dismiss_box "$message"
wait_for 10 log_has "该图有${points}个黑点" || fail "the picture was not kept"
wait_for 10 eval 'probe text "$MAIN" $ILLUSTRATION | grep -q "点太多"' ||
  fail "estimate: '$(probe text "$MAIN" $ILLUSTRATION)'"

ready_to_draw 300 300
xdotool key F5
wait_for 10 log_has "超过了一次作画最多能规划的${limit}个" || fail "F5 did not say why nothing is drawn"
log_has "开始作画" && fail "a run started"
release_pointer
close_sketchpad
[ "$(presses)" = 0 ] || fail "$(presses) presses"
close_quenlo
echo "PASS"
