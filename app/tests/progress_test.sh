#!/usr/bin/env bash
# Around a drawing run: before it, the estimated drawing time at the foot of the decorative
# picture, there as soon as the status text is, while the status text stays as it is; during
# it, the share drawn and the time left before the caption, changing as the run goes on, and
# Esc held by Quenlo; Esc stops the run as the hotkey does; afterwards the caption is the
# normal one again and Esc is free for other programs. With QUENLO_E2E_SCREENSHOTS=DIR, the
# main window and the practice canvas during the run are saved there as run_in_progress.png.
source "$(dirname "$0")/e2e_common.sh"
ILLUSTRATION=$(control_id kIllustration) VK_ESCAPE=27

count=$(builtin_points)
start_quenlo
caption=$(probe wait "快捷键【F5】" 10) || fail "no F5 in the caption"
# The status text and the note are written by one handler: once the one is there, so is the
# other (no blank note while an estimate waits for its timer).
wait_for 10 log_has "该图有" || fail "no status text"
[ -n "$(probe text "$MAIN" $ILLUSTRATION)" ] || fail "no estimate beside the first status text"
wait_for 10 eval 'probe text "$MAIN" $ILLUSTRATION | grep -q "^预计用时 约[0-9]"' ||
  fail "no estimate: '$(probe text "$MAIN" $ILLUSTRATION)'"
note "before the run: '$(probe text "$MAIN" $ILLUSTRATION)'"
status=$(probe text "$MAIN" $LOG_BOX)
# (the probe's output has no carriage returns)
[ "$status" = $'\n'"该图有${count}个黑点"$'\n\n'"鼠标放在画图位置按F5键启动开始绘画"$'\n\n'"再次按F5键停止" ] ||
  fail "status text changed: '$status'"
probe free-key $VK_ESCAPE || fail "Esc is held before any run"

# Slow enough to watch: about 50 points a second.
probe set-text "$MAIN" $DELAY_BOX 20000 || fail "delay box not set"
ready_to_draw 300 300
xdotool key F5
first=$(probe wait "% 剩余约" 20) || fail "no progress in the caption"
[ "${first#*% 剩余约*秒 - }" = "$caption" ] || fail "caption during the run: '$first'"
wait_for 10 eval '[ "$(probe wait "% 剩余约" 1)" != "$first" ]' || fail "the progress stays '$first'"
note "during the run: '$(probe wait "% 剩余约" 1)'"
if probe free-key $VK_ESCAPE; then fail "Esc is not held during the run"; fi
# at_least_percent P: the caption's share drawn is P or more.
at_least_percent() {
  local shown
  shown=$(probe wait "% 剩余约" 1) || return 1
  [ "${shown%%%*}" -ge "$1" ]
}
if [ -n "${QUENLO_E2E_SCREENSHOTS:-}" ]; then
  wait_for 60 at_least_percent 30 || fail "the run did not reach 30%"
  mkdir -p "$QUENLO_E2E_SCREENSHOTS"
  read -r _ _ _ _ main_w main_h main_x main_y < <(probe where "$MAIN")
  import -window root -crop "$((main_x + main_w + 10))x$((main_y + main_h + 10))+0+0" +repage \
    "$QUENLO_E2E_SCREENSHOTS/run_in_progress.png"
fi

xdotool key Escape
wait_for 30 log_has "共画点数" || fail "Esc did not stop the run"
release_pointer
log_has "你已停止作画" || fail "no stop text after Esc"
wait_for 5 eval '[ "$(probe wait "Quenlo - " 1)" = "$caption" ]' ||
  fail "caption after the run: '$(probe wait "Quenlo - " 1)'"
probe free-key $VK_ESCAPE || fail "Esc is still held after the run"
drawn=$(probe text "$MAIN" $LOG_BOX | sed -n 's/^共画点数 \([0-9]*\)\/.*/\1/p')
[ "${drawn:-0}" -lt "$count" ] || fail "the run was not cut short: $drawn of $count"
close_sketchpad
[ "$(presses)" = "$(releases)" ] || fail "$(presses) presses, $(releases) releases"

probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"
echo "PASS"
