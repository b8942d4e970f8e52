#!/usr/bin/env bash
# The drawing size, as a user chooses it: the preview's right-button menu, its last item
# "绘画尺寸…", the dialog's "适应宽×高" with 100 x 100. The status text then counts the points
# of `quenlo-cli process --builtin --fit 100x100`, and a run draws exactly those points into
# the practice canvas. Then each choice by a click, and a size over the pixel limit refused
# with a message. With QUENLO_E2E_SCREENSHOTS=DIR, the dialog over the main window and
# the preview is saved there as drawing_size_dialog.png.
source "$(dirname "$0")/e2e_common.sh"

wine "$CLI" process --builtin --fit 100x100 2>/dev/null | tr -d '\r' >"$WORK/points.txt"
read -r width height count <"$WORK/points.txt"
note "built-in picture fitted within 100 x 100: ${width}x$height, $count points"
[ "$height" = 100 ] && [ "${count:-0}" -gt 100 ] || fail "quenlo-cli gave '$width $height $count'"

start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
probe set-text "$MAIN" $DELAY_BOX 200 || fail "delay box not set"
open_size_dialog
[ "$(probe checked "$SIZE_DIALOG" $OWN_SIZE_RADIO)" = 1 ] || fail "own size is not chosen at first"
probe click "$SIZE_DIALOG" $FIT_RADIO || fail "no fit choice"
probe set-text "$SIZE_DIALOG" $FIT_WIDTH 100 || fail "no width box"
probe set-text "$SIZE_DIALOG" $FIT_HEIGHT 100 || fail "no height box"
wait_for 5 test "$(probe checked "$SIZE_DIALOG" $FIT_RADIO)" = 1 || fail "fit not chosen"
if [ -n "${QUENLO_E2E_SCREENSHOTS:-}" ]; then
  mkdir -p "$QUENLO_E2E_SCREENSHOTS"
  read -r _ _ _ _ main_w main_h main_x main_y < <(probe where "$MAIN")
  eval "$(preview_geometry)"
  right=$((X + WIDTH + 10)) bottom=$((main_y + main_h + 10))
  [ $((Y + HEIGHT + 10)) -gt $bottom ] && bottom=$((Y + HEIGHT + 10))
  import -window root -crop "$((right - main_x + 10))x$((bottom - main_y + 10))+$((main_x - 10))+$((main_y - 10))" \
    +repage "$QUENLO_E2E_SCREENSHOTS/drawing_size_dialog.png"
fi
probe click "$SIZE_DIALOG" $OK_BUTTON || fail "no OK button"
probe gone "$SIZE_DIALOG" 10 || fail "the dialog stayed open"
probe wait-text "$MAIN" $LOG_BOX "该图有${count}个黑点" 20 >/dev/null ||
  fail "status text: $(probe text "$MAIN" $LOG_BOX | head -2 | tr '\n' ' ')"

# The preview is in the way of the practice canvas's area: hide it again.
probe click "$MAIN" $PREVIEW_BOX || fail "no preview box"
draw_once "fitted within 100 x 100" fit

# Each of the choices, set by a click on its button, is the one choice ticked and the size in
# force: a percentage, then back to the picture's own size.
choose_size() {  # choose_size RADIO [BOX VALUE]
  local radio ticked
  open_size_dialog
  probe click "$SIZE_DIALOG" "$1" || fail "no choice $1"
  if [ $# -gt 1 ]; then probe set-text "$SIZE_DIALOG" "$2" "$3" || fail "no box $2"; fi
  for radio in $OWN_SIZE_RADIO $FIT_RADIO $SCALE_RADIO; do
    ticked=0
    [ "$radio" = "$1" ] && ticked=1
    wait_for 5 test "$(probe checked "$SIZE_DIALOG" "$radio")" = $ticked ||
      fail "after a click on choice $1, choice $radio ticked: $(probe checked "$SIZE_DIALOG" "$radio")"
  done
  probe click "$SIZE_DIALOG" $OK_BUTTON || fail "no OK button"
  probe gone "$SIZE_DIALOG" 10 || fail "the dialog stayed open"
}
for choice in "--scale 50:$SCALE_RADIO $SCALE_PERCENT 50" ":$OWN_SIZE_RADIO"; do
  # shellcheck disable=SC2086  # the option and its value are two words, or none
  read -r _ _ count < <(wine "$CLI" process --builtin ${choice%%:*} 2>/dev/null | head -n 1 | tr -d '\r')
  # shellcheck disable=SC2086
  choose_size ${choice#*:}
  probe wait-text "$MAIN" $LOG_BOX "该图有${count}个黑点" 20 >/dev/null ||
    fail "${choice%%:*}: status text $(probe text "$MAIN" $LOG_BOX | head -2 | tr '\n' ' ')"
done

# A size at which the picture would be over the pixel limit: a message says so, the dialog
# stays open with the size in force (the picture's own) ticked, and nothing changes.
open_size_dialog
probe click "$SIZE_DIALOG" $FIT_RADIO || fail "no fit choice"
probe set-text "$SIZE_DIALOG" $FIT_WIDTH 10000 || fail "no width box"
probe set-text "$SIZE_DIALOG" $FIT_HEIGHT 10000 || fail "no height box"
probe click "$SIZE_DIALOG" $OK_BUTTON || fail "no OK button"
message=$(probe wait-text "$BOX" $MESSAGE_TEXT "按所选的绘画尺寸，该图片太大" 20) ||
  fail "no message for a size over the limit"
dismiss_box "$message"
probe wait "$SIZE_DIALOG" 5 >/dev/null || fail "the dialog closed after a refused size"
wait_for 5 test "$(probe checked "$SIZE_DIALOG" $OWN_SIZE_RADIO)" = 1 ||
  fail "the dialog does not show the size in force after a refused size"
probe close "$SIZE_DIALOG" 5 >/dev/null
probe gone "$SIZE_DIALOG" 10 || fail "the dialog stayed open after closing"
probe wait-text "$MAIN" $LOG_BOX "该图有${count}个黑点" 5 >/dev/null ||
  fail "a refused size changed the status: $(probe text "$MAIN" $LOG_BOX | head -2 | tr '\n' ' ')"

probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"
echo "PASS"
