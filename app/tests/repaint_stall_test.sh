#!/usr/bin/env bash
# A paint program that stalls once: at its first press the practice canvas stays busy for half
# a second (it answers messages sent to it, but neither reads input nor repaints), then it
# paints normally. The run that meets the stall may draw chords; the next run into the same
# window, beside the first, must be exact again: the pacing goes back to waiting for the
# window's repaint instead of round trips alone.
source "$(dirname "$0")/e2e_common.sh"

count=$(builtin_points)
start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
QUENLO_E2E_SKETCH_ARGS="${QUENLO_E2E_SKETCH_ARGS:-} --stall-once 500" start_sketchpad 20 20 700 340
read -r area_x area_y < <(sketch_origin)

# run_at X: a whole run with the cursor at X, 30 in the drawing area.
run_at() {
  start_at $((area_x + $1)) $((area_y + 30))
  focus_x_window "$SKETCHPAD_CAPTION"
  xdotool key F5
  wait_for 20 eval 'log_has "开始作画" && ! log_has "共画点数"' || fail "F5 started no run at $1"
  wait_for 240 log_has "共画点数" || fail "the run at $1 did not end"
  release_pointer
}
run_at 25
grep -q '^stall 500' "$SKETCH_LOG" || fail "the practice canvas did not stall"
run_at 380
close_sketchpad
presses_paired "two runs"
"$PYTHON" "$TESTS_DIR/compare_drawing.py" "$SKETCH_BMP" "$WORK/points.txt" 380 30 350 ||
  fail "the run after the stall differs from the picture"

close_quenlo
echo "PASS"
