# The Linux window's end-to-end helpers, sourced by its tests (linux_window_*_test.sh) after
# they set `quenlo` (the program) and QUENLO_CLI; drives `quenlo --print-status` with xdotool on
# the X display as a user would, and reads what it prints. Every wait polls with a limit.
#
#   quenlo_start [ARGS...]    starts quenlo (its output into $work/quenlo.out, anew), waits for
#                             the window with the hotkey in its caption and dismisses the
#                             start-up notice; sets pid, window, hotkey, hotkey_key, X, Y
#   quenlo_close              asks the window to close (WM_DELETE_WINDOW) and waits for the end
#   click_at DX DY [BUTTON]   a click at that point of the main window (form pixels)
#   status_count              the point count of the last status text
#   runs_started, runs_ended  how many runs began and ended so far
#   fail MESSAGE              "FAIL:", quenlo's output, exit 1 (and with QUENLO_E2E_SHOT set,
#                             a capture of the screen into that file, to see what went wrong)
#
# Exit 77 (skipped) without a display. Settings live in $work/config (XDG_CONFIG_HOME), so that
# a used machine starts as a fresh one; the work folder and the programs go on exit.

[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }
work=$(mktemp -d)
export TARGETS_WORK=$work
export XDG_CONFIG_HOME=$work/config
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/targets/targets.sh"
dropfiles=$TARGETS_DIR/../dropfiles/dropfiles.py
settings_file=$XDG_CONFIG_HOME/quenlo/settings.ini
pid=
quenlo_cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    targets_wait 10 eval '! kill -0 $pid 2>/dev/null' || kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  targets_cleanup
  rm -rf "$work"
}
trap quenlo_cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -n "${QUENLO_E2E_SHOT:-}" ] && import -window root "$QUENLO_E2E_SHOT"
  echo "--- quenlo's output:"
  cat "$work/quenlo.out"
  exit 1
}

caption='^Quenlo - 支持拖入图片 - 快捷键【[^】]*】$'
window_up() { window=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
notice_up() { xdotool search --onlyvisible --name '^信息：$' >/dev/null 2>&1; }
notice_gone() { ! notice_up; }
# A message box ("信息：") answered with Enter; with no window manager nothing else focuses it.
# The key goes through XTEST, not to the box's window: the box is gone after the press, and a
# release sent to a window that is gone fails and would leave Enter held down (auto-repeat).
dismiss_message() {
  local box
  box=$(xdotool search --onlyvisible --name '^信息：$' 2>/dev/null | head -n 1)
  [ -n "$box" ] && xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
  targets_wait 2 notice_gone
}
quenlo_start() {
  "$quenlo" --print-status "$@" >"$work/quenlo.out" 2>&1 &
  pid=$!
  targets_wait 30 window_up || fail "no window with the hotkey in its caption"
  targets_wait 10 notice_up || fail "no start-up notice"
  targets_wait 10 dismiss_message || fail "the notice did not go with Enter"
  # F5, unless another program on the display holds it; xdotool names the keys as X does.
  hotkey=$(xdotool getwindowname "$window" | sed 's/.*快捷键【\(.*\)】$/\1/')
  case $hotkey in PageUp) hotkey_key=Prior ;; PageDown) hotkey_key=Next ;; *) hotkey_key=$hotkey ;; esac
  eval "$(xdotool getwindowgeometry --shell "$window")"
}
program_ended() { ! kill -0 "$pid" 2>/dev/null; }
quenlo_close() {
  /usr/bin/python3 - "$window" <<'PYTHON' || fail "could not ask the window to close"
import sys
from Xlib import X, display
from Xlib.protocol import event
shown = display.Display()
window = shown.create_resource_object("window", int(sys.argv[1]))
protocols = shown.intern_atom("WM_PROTOCOLS")
close = event.ClientMessage(window=window, client_type=protocols,
                            data=(32, [shown.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
window.send_event(close, event_mask=X.NoEventMask)
shown.flush()
PYTHON
  targets_wait 10 program_ended || fail "closing the window did not end the program"
  wait "$pid"
  pid=
}
click_at() { xdotool mousemove $((X + $1)) $((Y + $2)) click "${3:-1}"; }
status_count() { grep '^status: ' "$work/quenlo.out" | tail -n 1 | sed -n 's/.*该图有\([0-9]*\)个黑点.*/\1/p'; }
status_is() { [ "$(status_count)" = "$1" ]; }
runs_started() { grep -c '^run: started$' "$work/quenlo.out"; }
runs_ended() { grep -c '^run: ended$' "$work/quenlo.out"; }
# A picture's point count as quenlo-cli counts it: picture_points FILE|--builtin [OPTIONS...]
picture_points() {
  local counted
  counted=$("$QUENLO_CLI" process "$@") || fail "quenlo-cli process $*"
  read -r _ _ counted <<<"$counted"
  echo "$counted"
}
