#!/usr/bin/env bash
# Hotkey registration: a second copy of the program registers the next free key (Home); with
# F5, Home, End, PageUp and PageDown all taken, the error box appears, no main window stays,
# and the program ends with exit code 0.
source "$(dirname "$0")/e2e_common.sh"

start_quenlo
first=$QUENLO_PID
probe wait "快捷键【F5】" 10 >/dev/null || fail "the first copy has no F5"
start_quenlo
second=$QUENLO_PID
probe wait "快捷键【Home】" 10 >/dev/null || fail "the second copy did not take Home"
wait_for 10 eval 'probe text "快捷键【Home】" $LOG_BOX 2 | grep -q "按Home键启动开始绘画"' ||
  fail "the second copy's status text does not name Home"
for copy in "Home $second" "F5 $first"; do
  probe close "快捷键【${copy% *}】" 5 >/dev/null
  wait_exit ${copy#* } 30
  [ "$EXIT_CODE" = 0 ] || fail "the copy with ${copy% *} ended with $EXIT_CODE"
done

wine "$PROBE" hold-keys 120 >"$WORK/keys.out" 2>/dev/null &
started_pids+=($!)
wait_for 30 grep -qs "held 5" "$WORK/keys.out" || fail "the helper could not take all five keys"
start_quenlo
probe wait "$BOX" 30 >/dev/null || fail "no error box"
text=$(probe text "$BOX" $MESSAGE_TEXT 5)
[ "$text" = "抱歉，注册热键失败，不能使用该软件" ] || fail "error box text: '$text'"
dismiss_box "抱歉，注册热键失败，不能使用该软件"
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE after the error box"
probe gone "$MAIN" 5 >/dev/null || fail "a main window is still there"
probe close "quenlo-probe hotkeys" 5 >/dev/null
echo "PASS"
