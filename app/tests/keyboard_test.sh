#!/usr/bin/env bash
# The keyboard in the main window, as a user uses it: Tab and Shift+Tab move through the
# boxes, the list, the check boxes, the checked radio button and the buttons in reading order
# (the first group's column, "显示预览" below it, then the second group's), round and round;
# Enter in a number box keeps the focus and the text and opens nothing.
source "$(dirname "$0")/e2e_common.sh"

focus_is() { [ "$(probe focus "$MAIN")" = "$1" ]; }
text_is() { [ "$(probe text "$MAIN" "$1")" = "$2" ]; }

start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no main window"
# A click into the log box makes the window active with the focus inside it.
read -r x y _ < <(probe where "$MAIN")
xdotool mousemove $((x + 20)) $((y + 20)) click 1
wait_for 10 focus_is "$LOG_BOX" || fail "the click gave the log box no focus"

# focus_after KEY ID: presses KEY and waits until control ID has the focus.
focus_after() {
  xdotool key "$1"
  wait_for 5 focus_is "$2" ||
    fail "$1 gave the focus to $(probe focus "$MAIN"), expected $2"
}
# 絵を広げる, 画像を読み込む; 连线偏移, order, 就近偏移, 延时, 直线优化, 显示预览; 左右 (the
# checked one of the two), 黑白阈值, 消点强度, 黑白, 反色, 细化; then from the start again.
order=()
for name in kOpenPaintButton kLoadButton kConnectOffsetBox kOrderList kNearestOffsetBox kDelayBox \
  kStraightLinesBox kPreviewBox kColumnsRadio kThresholdBox kStrengthBox kBlackWhiteButton \
  kInvertButton kThinButton kOpenPaintButton; do
  order+=("$(control_id $name)")
done
threshold=$(control_id kThresholdBox) strength=$(control_id kStrengthBox)
for id in "${order[@]}"; do focus_after Tab "$id"; done
note "Tab: ${order[*]}"
for ((i = ${#order[@]} - 2; i >= 11; i--)); do focus_after shift+Tab "${order[i]}"; done
note "Shift+Tab back to ${order[11]}"

# Enter in the threshold box: the focus and the text stay, and no box opens.
focus_after shift+Tab "$strength"
focus_after shift+Tab "$threshold"
xdotool key Return
probe wait "$BOX" 1 >/dev/null && fail "Enter in a number box opened a message box"
[ "$(probe focus "$MAIN")" = "$threshold" ] || fail "Enter moved the focus to $(probe focus "$MAIN")"
[ "$(probe text "$MAIN" "$threshold")" = 150 ] ||
  fail "Enter changed the threshold to $(probe text "$MAIN" "$threshold")"
# Typing over the box's text, which Tab selected, as in a dialog.
xdotool type 60
wait_for 5 text_is "$threshold" 60 || fail "typing gave '$(probe text "$MAIN" "$threshold")'"

probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"
echo "PASS"
