#!/usr/bin/env bash
# Pauses that end when they should, at a delay of 30,000,000 (30 s after each point):
#   - typing the delay gives an estimate within seconds (a pause is sampled short and scaled);
#   - during a run the caption's time left does not grow while the run waits in its pause;
#   - F5 stops the run at once: the end texts, the normal caption, every press released once;
#     the next F5 starts a new run at once;
#   - closing the main window during that run's pause ends the program within seconds.
source "$(dirname "$0")/e2e_common.sh"
ILLUSTRATION=$(control_id kIllustration)

note_text() { probe text "$MAIN" $ILLUSTRATION; }
# The caption's time left in minutes ("…剩余约H小时MM分 - …").
minutes_left() {
  local hours minutes
  read -r hours minutes < <(sed -n 's/.*剩余约\([0-9]*\)小时\([0-9]*\)分 - .*/\1 \2/p' <<<"$1")
  [ -n "${minutes:-}" ] || return 1
  echo $((hours * 60 + 10#$minutes))
}

start_quenlo
caption=$(probe wait "快捷键【F5】" 10) || fail "no F5 in the caption"
wait_for 10 eval 'note_text | grep -q "^预计用时 约[0-9]"' || fail "no estimate: '$(note_text)'"
probe set-text "$MAIN" $DELAY_BOX 30000000 || fail "delay box not set"
wait_for 8 eval 'note_text | grep -q "小时"' ||
  fail "no estimate in hours within 8 s of typing the delay: '$(note_text)'"
note "estimate at 30 s a point: '$(note_text)'"

ready_to_draw 300 300
xdotool key F5
first=$(probe wait "剩余约" 20) || fail "no progress in the caption"
wait_for 10 test "$(presses)" -gt 0 || fail "the canvas saw no press"
sleep 2  # the run waits in its first pause meanwhile
second=$(probe wait "剩余约" 1) || fail "the progress left the caption"
note "time left: '${first%% - *}', 2 s later '${second%% - *}'"
[ "$(minutes_left "$second")" -le "$(minutes_left "$first")" ] ||
  fail "the time left grew during a pause: '$first', then '$second'"

xdotool key F5
wait_for 5 log_has "共画点数" || fail "the run did not end within 5 s of the stop"
log_has "你已停止作画" || fail "no stop text"
wait_for 5 eval '[ "$(probe wait "Quenlo - " 1)" = "$caption" ]' ||
  fail "caption after the stop: '$(probe wait "Quenlo - " 1)'"
presses_paired "stop"

new_run_started() { log_has "1:(" && ! log_has "共画点数"; }
presses_before=$(presses)
xdotool key F5
wait_for 5 new_run_started || fail "F5 right after the stop started no run"
wait_for 10 test "$(presses)" -gt "$presses_before" || fail "the canvas saw no press of the new run"

probe close "$MAIN" 5 >/dev/null || fail "main window not found"
wait_exit "$QUENLO_PID" 10
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe did not end within 10 s of closing during a pause ($EXIT_CODE)"
release_pointer
close_sketchpad
presses_paired "closing"
echo "PASS"
