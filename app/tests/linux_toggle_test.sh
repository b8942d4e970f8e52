#!/usr/bin/env bash
# `quenlo --toggle` and the placement overlay end to end, on an X display, drawing into mtpaint:
#   1. With no quenlo running, the command says so and exits 1.
#   2. A slow run (a delay of 0.1 s a point in the settings) started by `quenlo --toggle` with the pointer
#      over mtpaint's canvas draws; a second `quenlo --toggle` stops it at once: the drawing
#      stops growing, short of the whole picture, and no button is held.
#   3. Another user is refused: through the socket's own modes, and by the instance's check of
#      its peer when the modes let that user connect.
#   4. A second quenlo comes up without taking the socket: the toggle still reaches the first,
#      whose stop ends a run's minute-long pause at once.
#      Killed, the first leaves its socket file; the command then says no quenlo runs, and the
#      next quenlo replaces the file.
#   5. `quenlo --toggle --place` shows the overlay; a click at a point after the pointer moved
#      there draws the picture with its top-left exactly there. Esc, and a toggle, cancel it:
#      no run, nothing drawn.
#
#   linux_toggle_test.sh QUENLO QUENLO-CLI
#
# Exit 77 (skipped) without a display or mtpaint; "FAIL:" lines and exit 1 on a failure. Every
# wait polls with a limit.
set -uo pipefail
quenlo=$(realpath "$1")
export QUENLO_CLI=$(realpath "$2")
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }

work=$(mktemp -d)
export TARGETS_WORK=$work
source "$(dirname "$0")/../../tools/targets/targets.sh"
target_available mtpaint || { echo "mtpaint is not installed: skipped"; exit 77; }
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
    targets_wait 10 eval '! kill -0 $pid 2>/dev/null' || kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  targets_cleanup
  rm -rf "$work"
}
trap cleanup EXIT
out=$work/quenlo.out
fail() {
  echo "FAIL: $*"
  echo "--- quenlo's output:"
  cat "$out"
  exit 1
}

# A socket folder and settings of the test's own; another user may pass through the work folder.
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config
mkdir -m 0700 "$XDG_RUNTIME_DIR"
chmod 0711 "$work"
mkdir -p "$XDG_CONFIG_HOME/quenlo"
printf 'delay=100000\r\n' >"$XDG_CONFIG_HOME/quenlo/settings.ini"

toggle() { "$quenlo" --toggle "$@" >"$work/toggle.out" 2>"$work/toggle.err"; }
toggle_says() { toggle "$@" || fail "quenlo --toggle $* exited $?: $(cat "$work/toggle.err")"; cat "$work/toggle.out"; }

toggle
status=$?
[ "$status" = 1 ] || fail "with no quenlo, quenlo --toggle exited $status"
grep -q 'Quenlo is not running' "$work/toggle.err" || fail "no 'not running' message: $(cat "$work/toggle.err")"
echo "no quenlo: exit 1, $(cat "$work/toggle.err")"

# start_quenlo [ARGUMENTS...]: a quenlo whose window is up with the notice dismissed; sets pid.
start_quenlo() {
  : >"$out"
  "$quenlo" --print-status "$@" >"$out" 2>&1 &
  pid=$!
  pids+=("$pid")
  targets_wait 30 grep -q '^status: ' "$out" || fail "quenlo did not come up"
  targets_wait 10 dismiss_notice || fail "the notice did not go with Enter"
}
notice_up() { xdotool search --onlyvisible --name '^信息：$' >/dev/null 2>&1; }
dismiss_notice() {
  xdotool search --onlyvisible --name '^信息：$' windowfocus --sync key Return 2>/dev/null
  targets_wait 2 eval '! notice_up'
}
runs() { grep -c '^run: started$' "$out"; }
ended_runs() { grep -c '^run: ended$' "$out"; }
window() { xdotool search --onlyvisible --pid "$1" --name '^Quenlo - ' 2>/dev/null | head -n 1; }

start_quenlo
first=$pid
xdotool windowmove --sync "$(window "$first")" 700 720 || fail "the window did not move"
target_start mtpaint || fail "mtpaint did not come up ready"
target_points --builtin || fail "no points for the built-in picture"
x_screen capture "$DRAW_X" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$work/before.png" || fail "capture"

# 2. Start at the pointer, stop.
xdotool mousemove "$DRAW_X" "$DRAW_Y"
[ "$(toggle_says)" = started ] || fail "the first toggle did not answer 'started'"
targets_wait 10 eval '[ "$(runs)" = 1 ]' || fail "the toggle started no run"
drawn_some() { [ "$(drawing_changed "$work/before.png")" -ge 20 ]; }
targets_wait 60 drawn_some || fail "the run drew nothing"
[ "$(toggle_says)" = stopped ] || fail "the second toggle did not answer 'stopped'"
targets_wait 10 eval '[ "$(ended_runs)" = 1 ]' || fail "the run did not end"
[ "$(x_screen buttons)" = none ] || fail "a button is held after the stop: $(x_screen buttons)"
targets_wait 10 target_area_still "$work/before.png" || fail "the drawing kept growing"
stopped_at=$(drawing_changed "$work/before.png")
targets_wait 2 eval '[ "$(drawing_changed "$work/before.png")" != "$stopped_at" ]' &&
  fail "the drawing grew after the stop"
[ "$stopped_at" -lt "$POINTS_N" ] || fail "the run drew the whole picture: it was not stopped"
echo "toggle started a run and stopped it: $stopped_at of $POINTS_N points drawn, no button held"

# 3. Another user. The socket folder lets others pass (as a home folder may), so that only the
# socket's own mode keeps them out.
chmod 0711 "$XDG_RUNTIME_DIR"
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
"${nobody[@]}" "$quenlo" --toggle >"$work/nobody.out" 2>&1
status=$?
[ "$status" = 2 ] || fail "another user's toggle exited $status: $(cat "$work/nobody.out")"
echo "another user, socket mode 0600: exit $status, $(cat "$work/nobody.out")"
socket=$(ls "$XDG_RUNTIME_DIR"/quenlo*.sock) || fail "no socket in $XDG_RUNTIME_DIR"
[ "$(stat -c %a "$socket")" = 600 ] || fail "the socket's mode is $(stat -c %a "$socket")"
chmod 0666 "$socket"
answer=$("${nobody[@]}" /usr/bin/python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.settimeout(5)
s.connect(sys.argv[1])
try:
    s.sendall(b"toggle\n")
except BrokenPipeError:
    pass  # refused before the request went out: the answer is there to read
print(s.recv(100).decode().strip())' "$socket") || fail "another user could not connect to a 0666 socket"
chmod 0600 "$socket"
case $answer in refused:*) ;; *) fail "another user's request was answered: $answer" ;; esac
[ "$(runs)" = 1 ] || fail "another user's request started a run"
echo "another user, socket mode 0666: '$answer'"
chmod 0700 "$XDG_RUNTIME_DIR"

# 4. A second instance, a dead instance.
pid_before=$first
"$quenlo" >"$work/second.out" 2>&1 &
second=$!
pids+=("$second")
targets_wait 30 grep -q 'another quenlo owns' "$work/second.out" ||
  fail "the second quenlo did not say the socket is taken: $(cat "$work/second.out")"
kill -0 "$second" 2>/dev/null || fail "the second quenlo did not start"
# A minute a point, typed into the first window's "延时(纳秒)" box: the run below sits in a pause
# when the toggle stops it, and must end at once.
eval "$(xdotool getwindowgeometry --shell "$(window "$first")")"
xdotool windowfocus --sync "$(window "$first")" mousemove $((X + 243)) $((Y + 223)) click 1 \
  key ctrl+a type 60000000
xdotool mousemove $((TARGET_X + 4)) $((TARGET_Y + TARGET_CANVAS_H - 4))
# The first instance answers: with no run, a toggle starts one; the next stops it.
[ "$(toggle_says)" = started ] || fail "the toggle did not reach the first quenlo"
targets_wait 10 eval '[ "$(runs)" = 2 ]' || fail "the first quenlo started no run"
[ "$(toggle_says)" = stopped ] || fail "the toggle did not stop the first quenlo's run"
targets_wait 3 eval '[ "$(ended_runs)" = 2 ]' || fail "the stop did not end the minute's pause at once"
[ "$(x_screen buttons)" = none ] || fail "a button is held after the stop: $(x_screen buttons)"
kill "$second" && wait "$second" 2>/dev/null
echo "a second quenlo ran without the socket; the toggle reached the first"
kill -KILL "$first" && wait "$first" 2>/dev/null
[ -S "$socket" ] || fail "the killed quenlo's socket file is gone: the stale case is not tried"
toggle
status=$?
[ "$status" = 1 ] || fail "with the quenlo killed, quenlo --toggle exited $status"
echo "a dead quenlo's socket: exit 1, $(cat "$work/toggle.err")"

# 5. The placement, with a small picture drawn at the normal pace.
printf 'delay=1\r\n' >"$XDG_CONFIG_HOME/quenlo/settings.ini"
picture=$work/small.png
convert -size 40x30 xc:white -fill none -stroke black -draw "rectangle 2,2 37,27" \
  -draw "line 2,2 37,27" "$picture" || fail "convert"
start_quenlo "$picture"
xdotool windowmove --sync "$(window "$pid")" 700 720 || fail "the window did not move"
target_points "$picture" || fail "no points for $picture"
place_x=$((TARGET_X + 400)) place_y=$((TARGET_Y + 60))
x_screen capture "$place_x" "$place_y" "$POINTS_W" "$POINTS_H" "$work/before-place.png" || fail "capture"
overlay_up() { xdotool search --onlyvisible --name '^Quenlo placement$' >/dev/null 2>&1; }
overlay_gone() { ! overlay_up; }

xdotool mousemove $((TARGET_X + 100)) $((TARGET_Y + 300))
[ "$(toggle_says --place)" = placing ] || fail "the replaced socket did not answer 'placing'"
targets_wait 10 overlay_up || fail "no overlay"
# The pointer moves over the overlay to the place, and clicks there.
xdotool mousemove $((place_x - 50)) $((place_y + 20)) mousemove "$place_x" "$place_y" click 1
targets_wait 10 grep -q "^placement: at $place_x,$place_y$" "$out" ||
  fail "the click did not place at $place_x,$place_y: $(grep '^placement' "$out")"
targets_wait 10 eval '[ "$(runs)" = 1 ]' || fail "the placement started no run"
overlay_gone || fail "the overlay is still up during the run"
targets_wait 60 eval '[ "$(ended_runs)" = 1 ]' || fail "the placed run did not end"
# The last input may still be on its way to the screen.
DRAW_X=$place_x DRAW_Y=$place_y targets_wait 10 target_area_still "$work/before-place.png" || true
compared=$("$TARGETS_PYTHON" "$TARGETS_DIR/compare_screen.py" "$place_x" "$place_y" \
  "$work/points.txt" "$work/before-place.png")
[ -n "$compared" ] || fail "the drawing could not be compared"
echo "placed by a click at $place_x,$place_y: $compared"
[ "$(sed -n '1s/.*missing \([0-9]*\).*/\1/p' <<<"$compared")" = 0 ] || fail "the drawing misses points"
[ "$(sed -n '1s/.*extra \([0-9]*\).*/\1/p' <<<"$compared")" = 0 ] || fail "the drawing is not where it was placed"

# Esc cancels, and so does a toggle while the overlay is shown: no run, nothing drawn.
cancel_x=$((TARGET_X + 400)) cancel_y=$((TARGET_Y + 200))
x_screen capture "$cancel_x" "$cancel_y" "$POINTS_W" "$POINTS_H" "$work/before-cancel.png" || fail "capture"
cancelled() { [ "$(grep -c '^placement: cancelled$' "$out")" = "$1" ]; }
[ "$(toggle_says --place)" = placing ] || fail "no 'placing' for the second placement"
targets_wait 10 overlay_up || fail "no overlay the second time"
xdotool mousemove "$cancel_x" "$cancel_y" key Escape
targets_wait 10 cancelled 1 || fail "Esc did not cancel the placement"
targets_wait 10 overlay_gone || fail "the overlay stayed after Esc"
[ "$(toggle_says --place)" = placing ] || fail "no 'placing' for the third placement"
targets_wait 10 overlay_up || fail "no overlay the third time"
[ "$(toggle_says)" = cancelled ] || fail "a toggle during the placement did not cancel it"
targets_wait 10 cancelled 2 || fail "the toggle's cancel was not reported"
targets_wait 10 overlay_gone || fail "the overlay stayed after the toggle"
[ "$(runs)" = 1 ] || fail "a cancelled placement started a run"
[ "$(x_screen changed "$cancel_x" "$cancel_y" "$POINTS_W" "$POINTS_H" "$work/before-cancel.png")" = 0 ] ||
  fail "something was drawn after a cancelled placement"
echo "Esc and a toggle cancelled the placement: no run, nothing drawn"
