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
#   7. SIGTERM during a run ends the program with the button up and the settings saved.
#
#   linux_window_smoke_test.sh QUENLO QUENLO-CLI SCREENSHOT
#
# Exit 77 (skipped) without a display; "FAIL:" lines and exit 1 on a failure. Every wait polls
# with a limit.
set -uo pipefail
quenlo=$(realpath "$1")
export QUENLO_CLI=$(realpath "$2")
screenshot=$3
source "$(dirname "$0")/linux_window_common.sh"

quenlo_start
points=$(picture_points --builtin)
status_shown() { grep -q "^status:  | 该图有${points}个黑点 |  | 鼠标放在画图位置按${hotkey}键启动开始绘画" "$work/quenlo.out"; }
targets_wait 10 status_shown || fail "no status text with the built-in picture's $points points"
echo "status text shows the built-in picture's $points points"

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
dropped=$(picture_points "$picture")
eval "$(xdotool getwindowgeometry --shell "$window")"
/usr/bin/python3 "$dropfiles" $((X + 60)) $((Y + 200)) "$picture" ||
  fail "the window took no drop"
dropped_shown() { grep -q "^status:  | 该图有${dropped}个黑点 |" "$work/quenlo.out"; }
targets_wait 10 dropped_shown || fail "the dropped picture's $dropped points are not in the status"
echo "the dropped picture's $dropped points are in the status"

# The buttons of the second group box. The dropped rectangle fills the picture but for a
# 5-pixel white border: inverted, the border is black and the rectangle white.
click_at 360 255
targets_wait 10 status_is $((60 * 40 - dropped)) || fail "反色 gave $(status_count) points"
xdotool click 1
targets_wait 10 status_is "$dropped" || fail "反色 again gave $(status_count) points"
thinned() { [ "$(status_count)" -lt "$dropped" ]; }
click_at 360 290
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
second_run() { [ "$(runs_started)" = 2 ]; }
targets_wait 10 second_run || fail "$hotkey started no second run"
targets_wait 10 lets_input_through || fail "the window does not let input through during a run"
echo "the window lets input through during a run, and not after one"
quenlo_close
[ "$(x_screen buttons)" = none ] || fail "the left button stayed down: $(x_screen buttons)"
grep -q $'^delay=1000000\r' "$XDG_CONFIG_HOME/quenlo/settings.ini" ||
  fail "the settings file lacks the typed delay"
echo "closing during a run ended the program with the button up and the settings kept"

quenlo_start "$picture"
targets_wait 30 dropped_shown || fail "the command line's picture is not in the status"
echo "the command line's picture was loaded"

# A signal during a run (a logout, kill) ends the program as closing does: the button goes up
# and the settings are saved. A slow delay keeps the run going until the signal comes.
quenlo_close
sed -i 's/^delay=[0-9]*\r$/delay=50000000\r/' "$settings_file"
quenlo_start "$picture"
targets_wait 30 dropped_shown || fail "the command line's picture is not in the status"
xdotool mousemove "$DRAW_X" "$DRAW_Y" key "$hotkey_key"
targets_wait 10 eval '[ "$(runs_started)" = 1 ]' || fail "$hotkey started no run"
button_down() { [ "$(x_screen buttons)" != none ]; }
targets_wait 10 button_down || fail "the run pressed no button"
kill -TERM "$pid"
targets_wait 10 program_ended || fail "SIGTERM during a run did not end the program"
wait "$pid"
pid=
[ "$(x_screen buttons)" = none ] || fail "the left button stayed down after SIGTERM"
grep -q $'^delay=50000000\r' "$settings_file" || fail "the settings were not saved at SIGTERM"
echo "SIGTERM during a run ended the program with the button up and the settings kept"
