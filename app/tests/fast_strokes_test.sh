#!/usr/bin/env bash
# Fast strokes, chosen in the preview's right-button menu ("快速笔画", with "容差1像素"), end to
# end:
#   - into the ordinary practice canvas (painting from its window messages), the built-in
#     picture comes out exactly as its points, and both choices are in the settings file once
#     Quenlo.exe has closed;
#   - into a frame-bound canvas (--frames, as a browser page), at a delay of 10 ms, an F5 in the
#     first pass stops the run at once: the button up within a second, the stop text, and the
#     drawing grows no more;
#   - the same during a repair pass, against a canvas that also drops every third press
#     (--drop-presses 3), so that chords are sent again.
source "$(dirname "$0")/e2e_common.sh"

count=$(builtin_points)
chords=$(wine "$CLI" plan --builtin --fast-strokes --stats 2>/dev/null | tr -d '\r' | sed -n 's/^chords //p')
note "built-in picture: $count points in $chords chords"
[ "${chords:-0}" -gt 100 ] || fail "quenlo-cli gave $chords chords"
start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
tick_in_preview_menu 快速笔画
tick_in_preview_menu 容差1像素
draw_once "built-in picture, ordinary canvas" builtin-fast
expect_fast_strokes "built-in picture, ordinary canvas" yes
closing_quenlo
# Both choices are remembered.
settings_file=$(find "${WINEPREFIX:-$HOME/.wine}/drive_c/users" -ipath '*/quenlo/settings.ini' | head -n 1)
[ -n "$settings_file" ] || fail "no settings file was written"
grep -q '^fast_strokes=on' "$settings_file" || fail "fast strokes not remembered"
grep -q '^tolerance_1px=on' "$settings_file" || fail "the 1-pixel tolerance not remembered"
# The stops below need chords sent again: at a tolerance of 1 a dropped chord beside a drawn
# one counts as drawn.
KEEP_SETTINGS=1 start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
tick_in_preview_menu 容差1像素

# at_least_presses N: the canvas saw N presses or more, the dropped ones included.
at_least_presses() { [ "$(grep -cE '^(down|dropped) ' "$SKETCH_LOG")" -ge "$1" ]; }

# stop_when LABEL N: a run into a fresh canvas, stopped with F5 as soon as the canvas has seen
# N presses (the log box shows strokes late: writing to it is rationed); the run must end at once
# with the stop text, every press released, and the canvas must see no press after that.
stop_when() {
  ready_to_draw 300 300
  xdotool key F5
  wait_for 60 at_least_presses "$2" || fail "$1: the run did not reach press $2"
  xdotool key F5
  released_within_a_second || fail "$1: the button was not released within a second of the stop"
  wait_for 5 log_has "共画点数" || fail "$1: the run did not end at once after the stop"
  log_has "你已停止作画" || fail "$1: no stop text"
  local pressed
  pressed=$(presses)
  if wait_for 2 test "$(presses)" != "$pressed"; then fail "$1: the drawing grew after the stop"; fi
  release_pointer
  close_sketchpad
  note "$1: stopped after $(presses) presses ($(grep -c "^dropped " "$SKETCH_LOG") more dropped)"
  [ "$(presses)" = "$(releases)" ] || fail "$1: $(presses) presses, $(releases) releases"
}

# A pause of 10 ms a point: the first pass lasts seconds, not one.
probe set-text "$MAIN" $DELAY_BOX 10000 || fail "delay box not set"
QUENLO_E2E_SKETCH_ARGS=--frames
stop_when "frame-bound canvas, first pass" 40
[ "$(presses)" -lt "$chords" ] || fail "the first pass was not cut short: $(presses) presses"
QUENLO_E2E_SKETCH_ARGS="--frames --drop-presses 3"
stop_when "frame-bound canvas dropping presses, repair pass" $((chords + 20))
closing_quenlo
echo "PASS"
