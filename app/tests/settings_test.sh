#!/usr/bin/env bash
# Remembered settings: settings typed in, a drawing size chosen and the file dialog's folder
# come back after Quenlo is closed and started again: the first picture is then made with
# them, and the dialog opens in the folder of the picture loaded last, so that typing the bare
# file name loads it. A damaged settings file gives the initial settings without stopping the
# start.
source "$(dirname "$0")/e2e_common.sh"
CONNECT_BOX=$(control_id kConnectOffsetBox) NEAREST_BOX=$(control_id kNearestOffsetBox)
THRESHOLD_BOX=$(control_id kThresholdBox) STRENGTH_BOX=$(control_id kStrengthBox)
ORDER_LIST=$(control_id kOrderList) ROWS_RADIO=$(control_id kRowsRadio)

# expect_box ID TEXT: the main window's control ID shows TEXT.
expect_box() {
  local shown
  shown=$(probe text "$MAIN" "$1")
  [ "$shown" = "$2" ] || fail "control $1 shows '$shown', expected '$2'"
}

start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
probe set-text "$MAIN" $CONNECT_BOX 3 || fail "connect offset box not set"
probe set-text "$MAIN" $NEAREST_BOX 25 || fail "nearest offset box not set"
probe set-text "$MAIN" $DELAY_BOX 77 || fail "delay box not set"
probe set-text "$MAIN" $THRESHOLD_BOX 120 || fail "threshold box not set"
probe set-text "$MAIN" $STRENGTH_BOX 2 || fail "strength box not set"
probe select "$MAIN" $ORDER_LIST 0 || fail "order not chosen"
probe click "$MAIN" $STRAIGHT_LINES || fail "no straight-line box"
probe click "$MAIN" $ROWS_RADIO || fail "no rows radio button"
wait_for 5 test "$(probe checked "$MAIN" $ROWS_RADIO)" = 1 || fail "rows not chosen"
open_size_dialog
probe click "$SIZE_DIALOG" $SCALE_RADIO || fail "no scale choice"
probe set-text "$SIZE_DIALOG" $SCALE_PERCENT 50 || fail "no percentage box"
probe click "$SIZE_DIALOG" $OK_BUTTON || fail "no OK button"
probe gone "$SIZE_DIALOG" 10 || fail "the dialog stayed open"
mkdir -p "$WORK/线稿"
convert -size 90x60 xc:white -fill none -stroke black -draw "rectangle 10,10 70,50" \
  "$WORK/线稿/box.png" || fail "no test picture"
picture=$(wine "$CLI" process "$(windows_path "$WORK/线稿/box.png")" --scale 50 --threshold 120 \
  --strength 2 --scan rows 2>/dev/null | tr -d '\r' | head -n 1)
choose_in_file_dialog "$(windows_path "$WORK/线稿/box.png")" || fail "no file dialog"
probe wait-text "$MAIN" $LOG_BOX "该图有${picture##* }个黑点" 10 >/dev/null ||
  fail "the chosen picture did not load ('$picture')"
probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"

note "started again"
expected=$(wine "$CLI" process --builtin --scale 50 --threshold 120 2>/dev/null | tr -d '\r' | head -n 1)
KEEP_SETTINGS=1 start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
expect_box $CONNECT_BOX 3
expect_box $NEAREST_BOX 25
expect_box $DELAY_BOX 77
expect_box $THRESHOLD_BOX 120
expect_box $STRENGTH_BOX 2
expect_box $ORDER_LIST "顺序"
[ "$(probe checked "$MAIN" $STRAIGHT_LINES)" = 0 ] || fail "straight lines ticked again"
[ "$(probe checked "$MAIN" $ROWS_RADIO)" = 1 ] || fail "rows not chosen again"
probe wait-text "$MAIN" $LOG_BOX "该图有${expected##* }个黑点" 10 >/dev/null ||
  fail "first picture not at half size with threshold 120 ('$expected')"
[ "${picture##* }" != "${expected##* }" ] || fail "the test picture has as many points as the first"
choose_in_file_dialog "box.png" || fail "no file dialog after the restart"
probe wait-text "$MAIN" $LOG_BOX "该图有${picture##* }个黑点" 10 >/dev/null ||
  fail "the dialog did not open in the folder of the picture loaded last"
probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 30

note "a damaged settings file"
file=$(find "${WINEPREFIX:-$HOME/.wine}/drive_c/users" -ipath '*/quenlo/settings.ini' | head -n 1)
[ -n "$file" ] || fail "no settings file was written"
head -c 200000 /dev/urandom >"$file"
KEEP_SETTINGS=1 start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no start with a damaged settings file"
expect_box $DELAY_BOX 1
expect_box $THRESHOLD_BOX 150
expect_box $ORDER_LIST "近+顺"
[ "$(probe checked "$MAIN" $STRAIGHT_LINES)" = 1 ] || fail "straight lines not ticked"
probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"
echo "PASS"
