#!/usr/bin/env bash
# Stopping a run at the default delay 1 and at a long delay, and closing the main window in the
# middle of a run:
#   - F5 starts a drawing of about 11,000 points, F5 a second later stops it: fewer presses than
#     the whole drawing, the stop text on its own line and the end texts in the log, every press
#     released once and no release without a press, and no second run;
#   - at a delay of 5,000,000 (5 s a point) a stop press releases the left button within a
#     second, and the run ends after its pause;
#   - holding F5 down through its keyboard auto-repeats starts one run, which is not stopped;
#   - closing the main window during a pause of 5 s releases the button within a second, and the
#     program ends with exit code 0.
source "$(dirname "$0")/e2e_common.sh"

count=$(picture_points "$LINE_DRAWING")
strokes=$(wine "$CLI" plan "$(windows_path "$LINE_DRAWING")" 2>/dev/null | grep -c '^begin')
note "line drawing: $count points in $strokes strokes"
start_quenlo "$(windows_path "$LINE_DRAWING")"
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
wait_for 30 log_has "该图有${count}个黑点" || fail "the line drawing did not load"

# start_run: a fresh practice canvas, the cursor held inside it, F5.
start_run() {
  ready_to_draw 640 500
  xdotool key F5
  wait_for 20 log_has "1:(" || fail "$1: F5 started no run"
}

note "stop at delay 1"
start_run "delay 1"
sleep 1  # the user lets it draw for a second
xdotool key F5
wait_for 30 log_has "共画点数" || fail "the run did not end after the stop"
log=$(wine "$PROBE" text "$MAIN" $LOG_BOX 2>/dev/null)
[[ "$log" == *$'\r\n你已停止作画\r\n\r\n结束作画,耗时'* ]] || fail "no stop text on its own line before the end texts"
drawn=$(sed -n 's/^共画点数 \([0-9]*\)\/\([0-9]*\)\r\{0,1\}$/\1 \2/p' <<<"$log")
[ "${drawn#* }" = "$count" ] || fail "totals '$drawn'"
# A second run would replace the log with its start text.
no_totals() { ! log_has "共画点数"; }
if wait_for 2 no_totals; then fail "a second run started"; fi
release_pointer
close_sketchpad
note "delay 1: $(presses) presses of $strokes, totals $drawn"
[ "$(presses)" -gt 0 ] || fail "nothing was pressed"
[ "$(presses)" -lt "$strokes" ] || fail "the run was not cut short: $(presses) presses"
presses_paired "delay 1"

note "stop at delay 5000000"
probe set-text "$MAIN" $DELAY_BOX 5000000 || fail "delay box not set"
start_run "delay 5000000"
wait_for 10 test "$(presses)" -gt 0 || fail "the canvas saw no press"
xdotool key F5
released_within_a_second || fail "the button was not released within a second of the stop"
wait_for 30 log_has "共画点数" || fail "the run did not end after its pause"
log_has "你已停止作画" || fail "no stop text"
release_pointer
close_sketchpad
presses_paired "long delay"

note "the hotkey held down through its auto-repeats"
probe set-text "$MAIN" $DELAY_BOX 1 || fail "delay box not set"
ready_to_draw 640 500
xdotool keydown F5
wait_for 20 log_has "1:(" || fail "held F5 started no run"
sleep 2  # the user keeps the key down; the keyboard repeats it
xdotool keyup F5
wait_for 240 log_has "共画点数" || fail "the run started by the held key did not end"
log_has "你已停止作画" && fail "the held key's repeats stopped the run"
log=$(probe text "$MAIN" $LOG_BOX)
[ "$(grep -c '^开始作画' <<<"$log")" = 1 ] || fail "more than one run in the log"
release_pointer
close_sketchpad
[ "$(presses)" = "$strokes" ] || fail "held key: $(presses) presses, expected $strokes"
probe set-text "$MAIN" $DELAY_BOX 5000000 || fail "delay box not set"

note "closing the main window during a pause of 5 s"
start_run "closing"
wait_for 10 test "$(presses)" -gt 0 || fail "the canvas saw no press"
probe close "$MAIN" 5 >/dev/null || fail "main window not found"
released_within_a_second || fail "the button was not released within a second of closing"
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE after closing during a run"
release_pointer
close_sketchpad
presses_paired "closing"
echo "PASS"
