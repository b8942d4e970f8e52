#!/usr/bin/env bash
# A drawing run end to end: the cursor on the practice canvas, F5; when the log shows the end
# texts, the canvas's painted pixels, shifted by the start cursor position, are exactly the
# built-in picture's black points (quenlo-cli process --builtin), with the straight-line
# optimisation on and off.
source "$(dirname "$0")/e2e_common.sh"
DELAY_MICROSECONDS=${QUENLO_E2E_DELAY:-200}

count=$(builtin_points)
note "built-in picture: $count points"
start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
probe set-text "$MAIN" $DELAY_BOX "$DELAY_MICROSECONDS" || fail "delay box not set"

draw_once "straight lines on" straight
probe click "$MAIN" $STRAIGHT_LINES || fail "no straight-line box"
wait_for 5 test "$(probe checked "$MAIN" $STRAIGHT_LINES)" = 0 || fail "box still ticked"
draw_once "straight lines off" plain

probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"
echo "PASS"
