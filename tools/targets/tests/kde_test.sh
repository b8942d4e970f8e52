#!/usr/bin/env bash
# quenlo-cli draw through the kde route (KWin's fake input, screen reads by KWin's ScreenShot2
# D-Bus call) into Chromium running as a native Wayland client of a headless KWin
# (tools/targets/kde.sh):
#   kde_test.sh chromium QUENLO-CLI DESKTOP-FILE QUENLO-KWIN-SCREEN
# DESKTOP-FILE is the desktop file that the build writes for quenlo-cli; it is installed in the
# session's ~/.local/share/applications as a user would install it, and nothing else allows
# quenlo-cli (a copy elsewhere is refused: the last case). KWin is set up by scripts/setup.sh:
# without it the test fails rather than skips.
DRAW_CASES_WAYLAND=1
DESKTOP_FILE=$(realpath "$3")
QUENLO_KWIN_SCREEN=$(realpath "$4")
export QUENLO_KWIN_SCREEN
source "$(dirname "$0")/draw_cases.sh"
# shellcheck source=../kde.sh
source "$TESTS_DIR/../kde.sh"
kde_start "$DESKTOP_FILE" || { echo "FAIL: headless KWin did not come up"; exit 1; }

run_cases <<'CASES'
# name                   page       picture    check     draw options
lines-builtin            lines      builtin    exact
lines-fast-strokes       lines      line       exact     --fast-strokes
# Nothing waits for the screen: a press or moves lost before the page has its pointer show.
warm-up-unpaced          coalesced  builtin    exact     --pacing none
CASES

# stop_then_again_case NAME "SIGNAL...": the signals, one after the other, in the middle
# of a slow unpaced run (TERM: the run stops in its own time; INT then TERM: the second signal's
# emergency release from the signal handler, on a connection of its own, and no summary; KILL:
# nothing of ours runs). The run ends (status 1, or 137 when killed) and the drawing stops
# growing, part-done. Then a second run into a fresh page draws the picture whole: KWin keeps
# the seat's button down after a client that held it is killed, and the next press did not
# reach the page (its first stroke was lost) until Open learned to send a release first.
stop_then_again_case() {
  local name=$1 signals=$2
  target_start chromium coalesced || { fail "$name: chromium did not come up ready"; return; }
  target_points --builtin || { fail "$name: no points"; return; }
  local before=$TARGETS_WORK/$name-before.png out=$TARGETS_WORK/$name.out
  x_screen capture "$DRAW_X" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$before"
  # 2 ms a point: an unpaced run of the built-in picture otherwise ends within a second, before
  # the screen reads (a tenth of a second each here) have seen it grow.
  "$QUENLO_CLI" draw --builtin --pacing none --delay 2000 --at "$DRAW_X,$DRAW_Y" >"$out" 2>&1 </dev/null &
  local pid=$! signal
  targets_wait 60 drawn_more_than 300 "$before" || fail "$name: the drawing did not grow"
  for signal in $signals; do kill "-$signal" "$pid"; done
  if [ "$signals" = KILL ]; then
    wait "$pid"
    local status=$?
    note "$name: status $status"
    [ "$status" = 137 ] || fail "$name: quenlo-cli draw ended with status $status after SIGKILL"
  else
    stopped_run "$name" "$pid" "$out" "SIG${signals// / and SIG}"
  fi
  if [ "$signals" = "INT TERM" ] && grep -q '^drawn ' "$out"; then
    fail "$name: a summary line: the run stopped in its own time, not by the emergency release"
  fi
  stopped_part_done "$name" "$before"
  target_start chromium coalesced || { fail "$name-again: chromium did not come up ready"; return; }
  target_draw "$name-again" --builtin --pacing none || { fail "$name-again: no comparison"; return; }
  note "$name-again: $DRAW_SUMMARY; ${COMPARED%%$'\n'*}"
  [ "$MISSING" = 0 ] && [ "$EXTRA" = 0 ] || fail "$name-again: the drawing differs (kept as $name-again.png)"
}

# KWin allows the program that the desktop file names, at that path only.
refused_elsewhere_case() {
  local copy=$TARGETS_WORK/elsewhere/quenlo-cli out
  mkdir -p "${copy%/*}" && cp "$QUENLO_CLI" "$copy"
  out=$("$copy" draw --builtin --backend kde --at 100,100 2>&1)
  local status=$?
  note "refused-elsewhere: status $status; $out"
  [ "$status" = 1 ] || fail "refused-elsewhere: status $status, expected 1"
  grep -q 'KDE Plasma (KWin)' <<<"$out" && grep -q 'desktop file' <<<"$out" ||
    fail "refused-elsewhere: the message names neither the desktops served nor the desktop file"
}

stop_then_again_case sigterm TERM
stop_then_again_case emergency-release "INT TERM"
stop_then_again_case sigkill KILL
refused_elsewhere_case
finish
