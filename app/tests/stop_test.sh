#!/usr/bin/env bash
# Stopping a run: F5 starts it, F5 during the run stops it. The log has the strokes drawn so
# far, the stop text on its own line and the end texts; fewer points were drawn than the
# picture has; every press on the practice canvas was released. Then closing the main window
# in the middle of a run ends the run and the program (exit code 0), the button released.
source "$(dirname "$0")/e2e_common.sh"

count=$(builtin_points)
start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
# Slow enough that the second press surely comes during the run, with straight lines off.
probe set-text "$MAIN" $DELAY_BOX 20000 || fail "delay box not set"
probe click "$MAIN" $STRAIGHT_LINES || fail "no straight-line box"

start_sketchpad 20 20 300 300
read -r area_x area_y < <(sketch_origin)
start_at $((area_x + 25)) $((area_y + 30))
focus_x_window "$SKETCHPAD_CAPTION"
xdotool key F5
wait_for 60 log_has "3:(" || fail "the run did not reach its third stroke"
xdotool key F5
wait_for 60 log_has "共画点数" || fail "the run did not end after the stop"
release_pointer

log=$(wine "$PROBE" text "$MAIN" $LOG_BOX 2>/dev/null)
note "log: $(tail -c 200 <<<"$log" | tr '\r\n' '  ')"
[[ "$log" == *$'\r\n你已停止作画\r\n\r\n结束作画,耗时'* ]] || fail "no stop text on its own line before the end texts"
drawn=$(sed -n 's/^共画点数 \([0-9]*\)\/\([0-9]*\)\r\{0,1\}$/\1 \2/p' <<<"$log")
read -r points total <<<"$drawn"
[ "$total" = "$count" ] || fail "totals '$drawn'"
[ "$points" -lt "$count" ] || fail "the run was not cut short: $points of $count"

close_sketchpad
[ "$(presses)" -gt 0 ] || fail "nothing was pressed"
[ "$(presses)" = "$(releases)" ] || fail "$(presses) presses, $(releases) releases"

note "closing the main window during a run"
start_sketchpad 20 20 300 300
read -r area_x area_y < <(sketch_origin)
start_at $((area_x + 25)) $((area_y + 30))
probe set-text "$MAIN" $LOG_BOX "" || fail "log box not cleared"  # no old stroke texts
focus_x_window "$SKETCHPAD_CAPTION"
xdotool key F5
wait_for 60 log_has "3:(" || fail "the second run did not reach its third stroke"
probe close "$MAIN" 5 >/dev/null || fail "main window not found"
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE after closing during a run"
release_pointer
close_sketchpad
[ "$(presses)" -gt 0 ] || fail "nothing was pressed in the second run"
[ "$(presses)" = "$(releases)" ] || fail "closing: $(presses) presses, $(releases) releases"
echo "PASS"
