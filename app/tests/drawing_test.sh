#!/usr/bin/env bash
# Drawing runs end to end at the default settings (delay 1), into the practice canvas painting
# as a paint program does, from its window messages alone: the cursor on the canvas, F5; when
# the log shows the end texts, the canvas's painted pixels, shifted by the start cursor
# position, are exactly the picture's black points (quenlo-cli process), every press released,
# with the straight-line optimisation on and off. Pictures: the built-in one, and a line
# drawing of about 11,000 points named on Quenlo's command line. One more run of the built-in
# picture crosses the main window, which stands over part of the canvas.
source "$(dirname "$0")/e2e_common.sh"

# straight_lines 0|1: the straight-line box unticked or ticked (settings are remembered from
# the last session, so it may be either).
straight_lines() {
  if [ "$(probe checked "$MAIN" $STRAIGHT_LINES)" != "$1" ]; then
    probe click "$MAIN" $STRAIGHT_LINES || fail "no straight-line box"
  fi
  wait_for 5 test "$(probe checked "$MAIN" $STRAIGHT_LINES)" = "$1" || fail "straight-line box not $1"
}

# draw_both_ways NAME [W H]: the main window's picture with straight lines on, then off, at the
# default delay.
draw_both_ways() {
  probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
  probe set-text "$MAIN" $DELAY_BOX 1 || fail "delay box not set"
  straight_lines 1
  draw_once "$1, straight lines on" "$1-straight" "${@:2}"
  straight_lines 0
  draw_once "$1, straight lines off" "$1-plain" "${@:2}"
}

count=$(builtin_points)
note "built-in picture: $count points"
start_quenlo
draw_both_ways builtin

# The main window's controls (one line each: id, class, state, text) but the log box and the
# picture boxes (the illustration's note is the time estimate, which learns from runs).
settings_controls() {
  probe controls "$MAIN" |
    awk -F'\t' -v box="$LOG_BOX" '/^[0-9]+\t/ && $1 != box && $2 != "QuenloPictureBox"'
}

# Strokes across Quenlo's own windows: the main window stands over part of the canvas and of
# the picture; the drawing is the same, and no stroke clicked, moved or changed anything there.
before_run() {
  probe move "$MAIN" $((area_x + 120)) $((area_y + 90)) || fail "main window not moved"
  wait_for 5 test "$(probe where "$MAIN" | cut -d' ' -f7-8)" = "$((area_x + 120)) $((area_y + 90))" ||
    fail "the main window did not move"
  main_before=$(probe where "$MAIN") controls_before=$(settings_controls)
}
draw_once "builtin, strokes across the main window" builtin-across 640 500
unset -f before_run
[ "$(probe where "$MAIN")" = "$main_before" ] || fail "the main window moved: $(probe where "$MAIN")"
[ "$(settings_controls)" = "$controls_before" ] ||
  fail "the main window's controls changed: $(diff <(echo "$controls_before") <(settings_controls) | tr '\t\n' ' |')"
[ "$(probe checked "$MAIN" $STRAIGHT_LINES)" = 0 ] || fail "the straight-line box was clicked"
closing_quenlo

count=$(picture_points "$LINE_DRAWING")
note "line drawing: $count points"
[ "$count" -ge 10000 ] || fail "the line drawing has only $count points"
start_quenlo "$(windows_path "$LINE_DRAWING")"
wait_for 30 log_has "该图有${count}个黑点" || fail "the line drawing did not load"
draw_both_ways line 640 500
closing_quenlo
echo "PASS"
