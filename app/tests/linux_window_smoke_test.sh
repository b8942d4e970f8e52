#!/usr/bin/env bash
# The Linux window end to end, as a user drives it (xdotool) on an X display:
#   1. `quenlo` without arguments comes up with the built-in picture: its window (found by the
#      caption with the hotkey's name) and the status text with the picture's point count as
#      quenlo-cli counts them; the start-up notice is dismissed with Enter.
#   2. A screenshot of the window goes to SCREENSHOT, to look at (CJK text, nothing cut off).
#   3. With the pointer in mtpaint's canvas, the hotkey (F5) starts a drawing run and the run
#      ends; the screen then shows the picture's points (compare_screen.py).
#   4. A picture whose name has spaces and CJK characters, dropped on the window (XDND,
#      text/uri-list), is loaded: the status shows its point count. 反色 and 细化 change it.
#   5. A delay typed into its box slows the next run, during which the window lets input
#      through (an empty input shape); closing the window during that run ends the program
#      with the left button up, and the settings file keeps the delay.
#   6. The same picture named on the command line is loaded at start.
#
#   linux_window_smoke_test.sh QUENLO QUENLO-CLI SCREENSHOT
#
# Exit 77 (skipped) without a display; "FAIL:" lines and exit 1 on a failure. Every wait polls
# with a limit.
set -uo pipefail
quenlo=$(realpath "$1")
export QUENLO_CLI=$(realpath "$2")
screenshot=$3
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }

work=$(mktemp -d)
export TARGETS_WORK=$work
source "$(dirname "$0")/../../tools/targets/targets.sh"
pid=
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    targets_wait 10 eval '! kill -0 $pid 2>/dev/null' || kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  targets_cleanup
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- quenlo's output:"
  cat "$work/quenlo.out"
  exit 1
}

# Settings of its own, so that a used machine starts as a fresh one.
export XDG_CONFIG_HOME=$work/config
caption='^Quenlo - 支持拖入图片 - 快捷键【[^】]*】$'
"$quenlo" --print-status >"$work/quenlo.out" 2>&1 &
pid=$!
window_up() { window=$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n 1) && [ -n "$window" ]; }
targets_wait 30 window_up || fail "no window with the hotkey in its caption"
notice_up() { xdotool search --onlyvisible --name '^信息：$' >/dev/null 2>&1; }
targets_wait 10 notice_up || fail "no start-up notice"
notice_gone() { ! notice_up; }
dismiss_notice() {
  xdotool search --onlyvisible --name '^信息：$' windowfocus --sync key Return 2>/dev/null
  targets_wait 2 notice_gone
}
targets_wait 10 dismiss_notice || fail "the notice did not go with Enter"
# F5, unless another program on the display holds it; xdotool names the keys as X does.
hotkey=$(xdotool getwindowname "$window" | sed 's/.*快捷键【\(.*\)】$/\1/')
case $hotkey in PageUp) hotkey_key=Prior ;; PageDown) hotkey_key=Next ;; *) hotkey_key=$hotkey ;; esac

"$QUENLO_CLI" process --builtin >"$work/builtin.txt" || fail "quenlo-cli process --builtin"
read -r _ _ points <"$work/builtin.txt"
status_shown() { grep -q "^status:  | 该图有${points}个黑点 |  | 鼠标放在画图位置按${hotkey}键启动开始绘画" "$work/quenlo.out"; }
targets_wait 10 status_shown || fail "no status text with the built-in picture's $points points"
echo "status text shows the built-in picture's $points points"

geometry=$(xdotool getwindowgeometry --shell "$window") || fail "no window geometry"
eval "$geometry"
mkdir -p "$(dirname "$screenshot")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
  -define png:exclude-chunks=date,time "$screenshot" || fail "no screenshot"
echo "screenshot: $screenshot"

# The drawing: quenlo's window out of mtpaint's way, the pointer where the picture goes.
target_available mtpaint || { echo "mtpaint is not installed: the drawing is not tried"; exit 0; }
xdotool windowmove --sync "$window" 700 720 || fail "the window did not move"
target_start mtpaint || fail "mtpaint did not come up ready"
target_points --builtin || fail "no points for the built-in picture"
x_screen capture "$DRAW_X" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$work/before.png" || fail "capture"
xdotool mousemove "$DRAW_X" "$DRAW_Y" key "$hotkey_key"
run_started() { grep -q '^run: started$' "$work/quenlo.out"; }
run_ended() { grep -q '^run: ended$' "$work/quenlo.out"; }
targets_wait 10 run_started || fail "$hotkey started no run"
targets_wait 240 run_ended || fail "the run did not end"
targets_wait 10 target_area_still "$work/before.png" || true
compared=$("$TARGETS_PYTHON" "$TARGETS_DIR/compare_screen.py" "$DRAW_X" "$DRAW_Y" \
  "$work/points.txt" "$work/before.png") || fail "the drawing could not be compared"
echo "compared with the picture: $compared"
missing=$(sed -n '1s/.*missing \([0-9]*\).*/\1/p' <<<"$compared")
[ "$missing" = 0 ] || fail "the drawing misses points"
grep -q '^caption: [0-9]*% 剩余约' "$work/quenlo.out" && echo "the caption showed the run's progress"
echo "the window drew the built-in picture with $hotkey"

picture="$work/图 片 one.png"
convert -size 60x40 xc:white -fill black -draw "rectangle 5,5 54,34" "$picture" || fail "convert"
"$QUENLO_CLI" process "$picture" >"$work/dropped.txt" || fail "quenlo-cli process $picture"
read -r _ _ dropped <"$work/dropped.txt"
eval "$(xdotool getwindowgeometry --shell "$window")"
/usr/bin/python3 "$TARGETS_DIR/../dropfiles/dropfiles.py" $((X + 60)) $((Y + 200)) "$picture" ||
  fail "the window took no drop"
dropped_shown() { grep -q "^status:  | 该图有${dropped}个黑点 |" "$work/quenlo.out"; }
targets_wait 10 dropped_shown || fail "the dropped picture's $dropped points are not in the status"
echo "the dropped picture's $dropped points are in the status"

# The buttons of the second group box. The dropped rectangle fills the picture but for a
# 5-pixel white border: inverted, the border is black and the rectangle white.
status_count() { grep '^status: ' "$work/quenlo.out" | tail -n 1 | sed -n 's/.*该图有\([0-9]*\)个黑点.*/\1/p'; }
status_is() { [ "$(status_count)" = "$1" ]; }
xdotool mousemove $((X + 360)) $((Y + 255)) click 1
targets_wait 10 status_is $((60 * 40 - dropped)) || fail "反色 gave $(status_count) points"
xdotool click 1
targets_wait 10 status_is "$dropped" || fail "反色 again gave $(status_count) points"
thinned() { [ "$(status_count)" -lt "$dropped" ]; }
xdotool mousemove $((X + 360)) $((Y + 290)) click 1
targets_wait 30 thinned || fail "细化 left $(status_count) points"
echo "反色 and 细化 changed the status: $((60 * 40 - dropped)), $dropped, $(status_count) points"

# The delay box: "延时(纳秒)", in the first group box.
xdotool windowfocus --sync "$window" mousemove $((X + 243)) $((Y + 223)) click 1 \
  key ctrl+a type 1000000
# How many rectangles the window's input shape has: none while it lets input through.
input_rectangles() {
  /usr/bin/python3 - "$window" <<'PYTHON'
import sys
from Xlib import display
from Xlib.ext import shape
window = display.Display().create_resource_object("window", int(sys.argv[1]))
print(len(window.shape_get_rectangles(shape.SK.Input).rectangles))
PYTHON
}
lets_input_through() { [ "$(input_rectangles)" = 0 ]; }
lets_input_through && fail "the window lets input through before a run"
xdotool mousemove "$DRAW_X" "$DRAW_Y" key "$hotkey_key"
second_run() { [ "$(grep -c '^run: started$' "$work/quenlo.out")" = 2 ]; }
targets_wait 10 second_run || fail "$hotkey started no second run"
targets_wait 10 lets_input_through || fail "the window does not let input through during a run"
echo "the window lets input through during a run, and not after one"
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
program_ended() { ! kill -0 "$pid" 2>/dev/null; }
targets_wait 10 program_ended || fail "closing the window during a run did not end the program"
wait "$pid"
pid=
[ "$(x_screen buttons)" = none ] || fail "the left button stayed down: $(x_screen buttons)"
grep -q $'^delay=1000000\r' "$XDG_CONFIG_HOME/quenlo/settings.ini" ||
  fail "the settings file lacks the typed delay"
echo "closing during a run ended the program with the button up and the settings kept"

"$quenlo" --print-status "$picture" >"$work/quenlo.out" 2>&1 &
pid=$!
targets_wait 30 dropped_shown || fail "the command line's picture is not in the status"
echo "the command line's picture was loaded"
