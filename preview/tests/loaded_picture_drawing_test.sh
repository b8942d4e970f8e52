#!/usr/bin/env bash
# A picture dropped on the main window is the picture that the next drawing run draws: after
# the drop, the status text counts what quenlo-cli process finds in the file, and a run into
# the practice canvas paints exactly those points.
#
#   loaded_picture_drawing_test.sh QUENLO.exe QUENLO-PROBE.exe SKETCHPAD.exe QUENLO-CLI.exe
source "$(dirname "$0")/../../app/tests/e2e_common.sh"
DROPFILES=$(cd "$(dirname "$0")/../../tools/dropfiles" && pwd)/dropfiles.py
DELAY_MICROSECONDS=${QUENLO_E2E_DELAY:-200}

picture=$WORK/rings.png
convert -size 150x110 xc:white -fill none -stroke black -strokewidth 2 \
  -draw "circle 50,55 50,15" -draw "circle 100,55 100,25" -draw "line 5,105 145,5" "$picture"
wine "$CLI" process "$(windows_path "$picture")" 2>/dev/null | tr -d '\r' >"$WORK/points.txt"
read -r _ _ count <"$WORK/points.txt"
[ "${count:-0}" -gt 0 ] || fail "quenlo-cli found no points in the picture"
note "dropped picture: $count points"

start_quenlo
probe set-text "$MAIN" $DELAY_BOX "$DELAY_MICROSECONDS" || fail "delay box not set"
read -r x y _ _ < <(probe where "$MAIN")
"$PYTHON" "$DROPFILES" $((x + 20)) $((y + 20)) "$picture" || fail "the drop was refused"
wait_for 20 log_has "该图有${count}个黑点" || fail "status text after the drop: $(probe text "$MAIN" $LOG_BOX | head -2)"

draw_once "dropped picture" dropped

probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"
echo "PASS"
