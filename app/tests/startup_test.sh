#!/usr/bin/env bash
# Start-up as a user sees it: the notice box, dismissed with Enter; the caption with the
# hotkey; the status text with the built-in picture's point count and the hotkey; the initial
# state of the settings and their input limits; the group boxes' captions readable on the
# skin; a message box when the paint program cannot be started; closing ends the program with
# exit code 0.
source "$(dirname "$0")/e2e_common.sh"

count=$(builtin_points)
start_quenlo
caption=$(probe wait "$MAIN" 10) || fail "no main window"
[ "$caption" = "$MAIN - 快捷键【F5】" ] || fail "caption '$caption'"

expected=$'\r\n该图有'"$count"$'个黑点\r\n\r\n鼠标放在画图位置按F5键启动开始绘画\r\n\r\n再次按F5键停止'
wait_for 10 log_has "键停止" || fail "no status text"
status=$(wine "$PROBE" text "$MAIN" $LOG_BOX 2>/dev/null)  # carriage returns kept
[ "$status" = "$expected" ] || fail "status text: $(printf '%q' "$status")"

# Initial states: control, expected text or tick.
controls=$(probe controls "$MAIN")
control() { awk -F'\t' -v id="$1" '$1 == id {print $3 "\t" $4}' <<<"$controls"; }
for row in "kConnectOffsetBox	enabled	1" "kDelayBox	enabled	1" "kNearestOffsetBox	enabled	40" \
           "kThresholdBox	enabled	150" "kStrengthBox	enabled	0" "kOrderList	enabled	近+顺" \
           "kRandomPointsButton	disabled	随机点" "kOpenPaintButton	enabled	絵を広げる"; do
  name=${row%%	*} id=$(control_id "$name")
  [ "$(control "$id")" = "${row#*	}" ] || fail "$name: '$(control "$id")', expected '${row#*	}'"
done
for row in "kStraightLinesBox 1" "kPreviewBox 0" "kRowsRadio 0" "kColumnsRadio 1"; do
  [ "$(probe checked "$MAIN" "$(control_id ${row% *})")" = "${row#* }" ] || fail "tick of ${row% *}"
done

# Number boxes take digits and "-" only, up to their length limits; the long boxes take as
# many as the settings file reads back (32). (The delay's zeros keep its pause short: the
# estimate samples a pause of the delay typed.)
digits40=1234567890123456789012345678901234567890 zeros40=0000000000000000000000000000000000000001
for row in "kThresholdBox a1-2b34 1-2" "kConnectOffsetBox x-7y9 -7" "kNearestOffsetBox 12345-6 12345-6" \
  "kNearestOffsetBox $digits40 ${digits40:0:32}" "kDelayBox $zeros40 ${zeros40:0:32}"; do
  read -r name typed kept <<<"$row"
  id=$(control_id "$name")
  probe set-text "$MAIN" "$id" "" || fail "$name not cleared"
  probe type "$MAIN" "$id" "$typed" || fail "$name not typed into"
  [ "$(probe text "$MAIN" "$id")" = "$kept" ] || fail "$name kept '$(probe text "$MAIN" "$id")'"
done

# The group boxes' captions stand out from the skin's dark background: on a screenshot, a
# strip of each caption's text holds pixels far lighter than its darkest (the caption's first
# characters, at the form's places: プロセスの設定 at 198 + 14, ロードマップの設定 at 300 + 14).
read -r client_x client_y _ < <(probe where "$MAIN")
import -window root "$WORK/main_window.png" || fail "no screenshot"
for caption_at in "212 49" "314 48"; do
  read -r x y <<<"$caption_at"
  contrast=$(convert "$WORK/main_window.png" -crop "60x12+$((client_x + x))+$((client_y + y))" \
    +repage -colorspace Gray -format "%[fx:round(100 * (maxima - minima))]" info:)
  [ "${contrast:-0}" -ge 50 ] || fail "the group caption at $caption_at: contrast $contrast %"
done

# Wine has no paint program: "絵を広げる" says so instead of doing nothing.
probe click "$MAIN" "$(control_id kOpenPaintButton)" >/dev/null
probe wait-text "$BOX" $MESSAGE_TEXT "无法启动画图程序" 20 >/dev/null ||
  fail "no message box when the paint program cannot be started"
dismiss_box "$(probe text "$BOX" $MESSAGE_TEXT 5)"

probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"
echo "PASS"
