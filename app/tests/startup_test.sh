#!/usr/bin/env bash
# Start-up as a user sees it: the notice box, dismissed with Enter; the caption with the
# hotkey; the status text with the built-in picture's point count and the hotkey; the initial
# state of the settings and their input limits; a message box when the paint program cannot be
# started; closing ends the program with exit code 0.
source "$(dirname "$0")/e2e_common.sh"

count=$(builtin_points)
start_quenlo
caption=$(probe wait "$MAIN" 10) || fail "no main window"
[ "$caption" = "$MAIN - 快捷键【F5】" ] || fail "caption '$caption'"

expected=$'\r\n该图有'"$count"$'个黑点\r\n\r\n鼠标放在画图位置按F5键启动开始绘画\r\n\r\n再次按F5键停止'
wait_for 10 log_has "键停止" || fail "no status text"
status=$(wine "$PROBE" text "$MAIN" $LOG_BOX 2>/dev/null)  # carriage returns kept
[ "$status" = "$expected" ] || fail "status text: $(printf '%q' "$status")"

# Initial states: id, expected text or tick.
controls=$(probe controls "$MAIN")
control() { awk -F'\t' -v id="$1" '$1 == id {print $3 "\t" $4}' <<<"$controls"; }
for row in "101	enabled	1" "103	enabled	1" "104	enabled	40" "105	enabled	150" \
           "106	enabled	0" "401	enabled	近+顺" "206	disabled	随机点" "201	enabled	絵を広げる"; do
  id=${row%%	*}
  [ "$(control "$id")" = "${row#*	}" ] || fail "control $id: '$(control "$id")', expected '${row#*	}'"
done
for row in "501 1" "502 0" "601 0" "602 1"; do
  [ "$(probe checked "$MAIN" ${row% *})" = "${row#* }" ] || fail "tick of control ${row% *}"
done

# Number boxes take digits and "-" only, up to their length limits.
for row in "105 a1-2b34 1-2" "101 x-7y9 -7" "104 12345-6 12345-6"; do
  read -r id typed kept <<<"$row"
  probe set-text "$MAIN" "$id" "" || fail "control $id not cleared"
  probe type "$MAIN" "$id" "$typed" || fail "control $id not typed into"
  [ "$(probe text "$MAIN" "$id")" = "$kept" ] || fail "control $id kept '$(probe text "$MAIN" "$id")'"
done

# Wine has no paint program: "絵を広げる" says so instead of doing nothing.
probe click "$MAIN" 201 >/dev/null
probe wait-text "$BOX" $MESSAGE_TEXT "无法启动画图程序" 20 >/dev/null ||
  fail "no message box when the paint program cannot be started"
dismiss_box "$(probe text "$BOX" $MESSAGE_TEXT 5)"

probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"
echo "PASS"
