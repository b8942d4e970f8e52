#!/usr/bin/env bash
# The Linux window end to end, as a user drives it (xdotool) on an X display, into mtpaint:
#   1. Pictures in: Qt's file dialog (the path typed into it), a drop on the preview, a file
#      that is no picture (the picture stays, a message says why), 绘画尺寸… in the preview's
#      menu. Screenshot of the preview with its menu open.
#   2. Settings changed in the window come back after a restart, the file dialog's folder too
#      (a bare file name typed into the dialog is found there).
#   3. The hotkey with the pointer over mtpaint draws the picture exactly.
#   4. Stops: the hotkey and Esc each end a slow run with the button up and the drawing no
#      longer growing; the hotkey held for 2 s starts one run only; the hotkey during 细化
#      starts none and the log says why.
#   5. Screenshot of a run in progress, its caption in a title bar (openbox, when installed).
#
#   linux_window_e2e_test.sh QUENLO QUENLO-CLI DOCS-FOLDER
#
# Exit 77 (skipped) without a display or without mtpaint; "FAIL:" lines and exit 1 on a failure.
set -uo pipefail
quenlo=$(realpath "$1")
export QUENLO_CLI=$(realpath "$2")
docs=$3
source "$(dirname "$0")/linux_window_common.sh"
target_available mtpaint || { echo "mtpaint is not installed: skipped"; exit 77; }

# Places in the main window (form pixels): the buttons, boxes and ticks used below.
load_button=(360 24)
thin_button=(360 290)
preview_box=(230 292)
threshold_box=(361 154)
delay_box=(243 223)
rows_radio=(350 84)
straight_lines_box=(250 250)

# Picture A: a filled rectangle; B: a ring, its name in CJK. Both in a folder with a space in its
# name; A's path is typed into the file dialog, where xdotool's typing of CJK characters (a
# keyboard mapping changed for each) loses some of them.
pictures="$work/my pictures"
mkdir -p "$pictures"
picture_a="$pictures/rect a.png"
picture_b="$pictures/环 b.png"
not_a_picture="$pictures/坏 图.png"
convert -size 60x40 xc:white -fill black -draw "rectangle 5,5 54,34" "$picture_a" || fail "convert"
convert -size 50x50 xc:white -fill none -stroke black -draw "circle 25,25 25,8" "$picture_b" ||
  fail "convert"
echo "not a picture" >"$not_a_picture"
points_a=$(picture_points "$picture_a")
points_b=$(picture_points "$picture_b")
points_b_doubled=$(picture_points "$picture_b" --scale 200)

status_shown() { status_is "$1"; }
message_says() { grep -q "^message: .*$1" "$work/quenlo.out"; }
type_into() {  # type_into X Y TEXT: replaces a box's text
  click_at "$1" "$2"
  xdotool key ctrl+a type "$3"
}
# Qt's file dialog: the path typed into its name box, Enter (a first Enter may only take the
# name box's completion).
file_dialog() { xdotool search --all --onlyvisible --pid "$pid" --name '^(Open|打开)$' 2>/dev/null | head -n 1; }
load_by_dialog() {
  click_at "${load_button[@]}"
  dialog_up() { dialog=$(file_dialog) && [ -n "$dialog" ]; }
  targets_wait 10 dialog_up || fail "no file dialog"
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool type --delay 20 "$1"
  dialog_answered() { [ -z "$(file_dialog)" ] || { xdotool key Return; false; }; }
  targets_wait 10 dialog_answered || fail "the file dialog did not take $1"
}
# Qt names a menu's window only in _NET_WM_NAME; its WM_NAME, which xdotool reads, is empty.
menu_window() { xdotool search --all --onlyvisible --pid "$pid" --name '^$' 2>/dev/null | head -n 1; }
menu_up() { menu=$(menu_window) && [ -n "$menu" ]; }
# The preview's menu, opened below the pointer near the preview's top-right corner, clear of
# most of the picture; sets PREVIEW_* and MENU_* (X, Y, WIDTH, HEIGHT).
open_preview_menu() {
  eval "$(xdotool getwindowgeometry --shell "$preview" | sed 's/^/PREVIEW_/')"
  xdotool mousemove $((PREVIEW_X + PREVIEW_WIDTH * 9 / 10)) $((PREVIEW_Y + 10)) click 3
  targets_wait 5 menu_up || fail "no menu on the preview's right button"
  eval "$(xdotool getwindowgeometry --shell "$menu" | sed 's/^/MENU_/')"
}
preview_window() { xdotool search --onlyvisible --name '^Quenlo - 支持拖入图片$' 2>/dev/null | head -n 1; }
preview_up() { preview=$(preview_window) && [ -n "$preview" ]; }
preview_gone() { [ -z "$(preview_window)" ]; }

echo "== 1. pictures in"
quenlo_start
# The preview beside the window, with the built-in picture and its menu open: a screenshot.
click_at "${preview_box[@]}"
targets_wait 10 preview_up || fail "显示预览 showed no preview"
eval "$(xdotool getwindowgeometry --shell "$preview" | sed 's/^/PREVIEW_/')"
preview_painted() { [ "$(x_screen colours $((PREVIEW_X + 2)) $((PREVIEW_Y + 2)) 1 1)" = ffffff ]; }
targets_wait 5 preview_painted || fail "the preview shows no picture"
open_preview_menu
right=$((MENU_X + MENU_WIDTH > PREVIEW_X + PREVIEW_WIDTH ? MENU_X + MENU_WIDTH : PREVIEW_X + PREVIEW_WIDTH))
bottom=$((MENU_Y + MENU_HEIGHT > PREVIEW_Y + PREVIEW_HEIGHT ? MENU_Y + MENU_HEIGHT : PREVIEW_Y + PREVIEW_HEIGHT))
bottom=$((bottom > Y + HEIGHT ? bottom : Y + HEIGHT))
import -window root -crop "$((right - X + 4))x$((bottom - Y + 4))+$X+$Y" +repage \
  -define png:exclude-chunks=date,time "$docs/linux_preview_menu.png" || fail "no screenshot"
echo "screenshot: $docs/linux_preview_menu.png"
menu_gone() { ! menu_up; }
xdotool key Escape
targets_wait 5 menu_gone || fail "Esc did not close the menu"
# The wheel zooms the preview by 20 pixels a notch; Esc hides it and unticks 显示预览.
preview_size_is() {
  eval "$(xdotool getwindowgeometry --shell "$preview" | sed 's/^/PREVIEW_/')"
  [ "$PREVIEW_WIDTH x $PREVIEW_HEIGHT" = "$1" ]
}
size=$PREVIEW_WIDTH
for step in "4 +20" "4 +40" "5 +20"; do
  read -r button change <<<"$step"
  xdotool mousemove $((PREVIEW_X + 30)) $((PREVIEW_Y + 30)) click "$button"
  targets_wait 5 preview_size_is "$((size + change)) x $((size + change))" ||
    fail "wheel button $button: the preview is $PREVIEW_WIDTH x $PREVIEW_HEIGHT"
done
xdotool windowfocus --sync "$preview" 2>/dev/null
xdotool key Escape
targets_wait 5 preview_gone || fail "Esc did not hide the preview"
click_at "${preview_box[@]}"
targets_wait 5 preview_up || fail "显示预览 did not show the preview again"
echo "the preview zooms by the wheel, hides with Esc and shows again with 显示预览"

load_by_dialog "$picture_a"
targets_wait 10 status_shown "$points_a" || fail "the dialog's picture: $(status_count) points, not $points_a"
echo "the file dialog loaded a picture: $points_a points"

eval "$(xdotool getwindowgeometry --shell "$preview" | sed 's/^/PREVIEW_/')"
/usr/bin/python3 "$dropfiles" $((PREVIEW_X + 20)) $((PREVIEW_Y + 20)) "$picture_b" ||
  fail "the preview took no drop"
targets_wait 10 status_shown "$points_b" || fail "the dropped picture: $(status_count) points, not $points_b"
echo "a drop on the preview loaded a picture: $points_b points"

/usr/bin/python3 "$dropfiles" $((X + 60)) $((Y + 200)) "$not_a_picture" || fail "no drop"
targets_wait 10 message_says "坏 图.png" || fail "no message for a file that is no picture"
targets_wait 10 dismiss_message || fail "the message did not go with Enter"
status_is "$points_b" || fail "a failed load changed the picture: $(status_count) points"
echo "a file that is no picture kept the picture: $(grep '^message: ' "$work/quenlo.out" | tail -n 1)"

# The menu again, 绘画尺寸… its last item.
open_preview_menu
xdotool mousemove $((MENU_X + MENU_WIDTH / 2)) $((MENU_Y + MENU_HEIGHT - 12)) click 1
size_dialog() { size=$(xdotool search --onlyvisible --name '^绘画尺寸$' 2>/dev/null | head -n 1) && [ -n "$size" ]; }
targets_wait 5 size_dialog || fail "绘画尺寸… opened no dialog"
eval "$(xdotool getwindowgeometry --shell "$size" | sed 's/^/SIZE_/')"
# Into the percent box (which chooses "按比例缩放"), 200, Enter.
xdotool mousemove $((SIZE_X + 62)) $((SIZE_Y + 133)) click 1 key ctrl+a type 200
xdotool key Return
targets_wait 10 status_shown "$points_b_doubled" ||
  fail "绘画尺寸 200%: $(status_count) points, not $points_b_doubled"
echo "绘画尺寸 200% loaded the picture again: $points_b_doubled points"

echo "== 2. settings back after a restart"
type_into "${threshold_box[@]}" 90
click_at "${rows_radio[@]}"
click_at "${straight_lines_box[@]}"
quenlo_close
for setting in threshold=90 scan=rows straight_lines=off "drawing_size=scale 200" \
  "last_folder=$pictures"; do
  grep -qx "$setting"$'\r' "$settings_file" || fail "the settings file lacks '$setting'"
done
quenlo_start
for setting in threshold=90 scan=rows straight_lines=off "drawing_size=scale 200" \
  "last_folder=$pictures"; do
  grep -q "^settings: .*| $setting |" "$work/quenlo.out" || fail "after a restart, no '$setting'"
done
# The dialog opens in the folder kept: a bare name is found there, at the size kept.
load_by_dialog "$(basename "$picture_a")"
points_a_doubled=$(picture_points "$picture_a" --scale 200)
targets_wait 10 status_shown "$points_a_doubled" ||
  fail "a bare name in the dialog: $(status_count) points, not $points_a_doubled"
echo "the settings, the size and the dialog's folder came back after a restart"

echo "== 3. the hotkey draws into mtpaint"
# The window out of mtpaint's way; the preview (not shown after a restart) stays hidden.
preview_gone || fail "the preview shows after a restart"
xdotool windowmove --sync "$window" 700 720 || fail "the window did not move"
eval "$(xdotool getwindowgeometry --shell "$window")"
target_start mtpaint || fail "mtpaint did not come up ready"
DRAW_PICTURE_OPTIONS="--scale 200" target_points "$picture_a" || fail "no points"
x_screen capture "$DRAW_X" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$work/before.png" || fail "capture"
xdotool mousemove "$DRAW_X" "$DRAW_Y" key "$hotkey_key"
runs_are() { [ "$(runs_started)" = "$1" ] && [ "$(runs_ended)" = "$2" ]; }
targets_wait 10 runs_are 1 0 || targets_wait 1 runs_are 1 1 || fail "$hotkey started no run"
targets_wait 120 runs_are 1 1 || fail "the run did not end"
targets_wait 10 target_area_still "$work/before.png" || true
compared=$("$TARGETS_PYTHON" "$TARGETS_DIR/compare_screen.py" "$DRAW_X" "$DRAW_Y" \
  "$work/points.txt" "$work/before.png") || fail "the drawing could not be compared"
echo "compared with the picture: $compared"
grep -q 'missing 0, extra 0' <<<"$compared" || fail "the drawing is not exact"

echo "== 4. stops"
# Slow runs: 20 ms a point. Each draws in a fresh place of the canvas.
type_into "${delay_box[@]}" 20000
area_x=$DRAW_X
start_slow_run() {  # start_slow_run: a run begun and drawing; sets before (the area's capture)
  area_x=$((area_x + POINTS_W + 10))
  before=$work/before-$area_x.png
  x_screen capture "$area_x" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$before" || fail "capture"
  started=$(runs_started)
  xdotool mousemove "$area_x" "$DRAW_Y" key "$hotkey_key"
  drawing_grows() { [ "$(x_screen changed "$area_x" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$before")" -gt 0 ]; }
  targets_wait 10 drawing_grows || fail "$hotkey started no drawing"
}
area_still() {
  local first second
  first=$(x_screen changed "$area_x" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$before") || return 1
  sleep 0.5
  second=$(x_screen changed "$area_x" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$before") || return 1
  [ "$first" = "$second" ]
}
for stop_key in "$hotkey_key" Escape; do
  start_slow_run
  xdotool key "$stop_key"
  run_stopped() { [ "$(runs_ended)" = "$(runs_started)" ]; }
  targets_wait 5 run_stopped || fail "$stop_key did not stop the run"
  [ "$(x_screen buttons)" = none ] || fail "the button stayed down after $stop_key"
  targets_wait 5 area_still || fail "the drawing grew after $stop_key"
  echo "$stop_key stopped a run: the button up, the drawing no longer growing"
done

# Held for 2 s, the key repeats; one run starts and goes on.
started=$(runs_started)
area_x=$((area_x + POINTS_W + 10))
xdotool mousemove "$area_x" "$DRAW_Y" keydown "$hotkey_key"
sleep 2  # the key held: the input itself, not a wait
xdotool keyup "$hotkey_key"
one_run_on() { [ "$(runs_started)" = $((started + 1)) ] && [ "$(runs_ended)" = "$started" ]; }
targets_wait 5 one_run_on || fail "holding $hotkey gave $(($(runs_started) - started)) runs, $(($(runs_ended) - started)) ended"
xdotool key "$hotkey_key"
targets_wait 5 run_stopped || fail "$hotkey did not stop the held key's run"
echo "$hotkey held for 2 s started one run"

# The hotkey during 细化: a big picture (3000 x 3000 at the size in force) thins for seconds.
big="$work/大.png"
convert -size 1500x1500 xc:white -fill black -draw "rectangle 50,50 1450,1450" "$big" ||
  fail "convert"
type_into "${delay_box[@]}" 1
/usr/bin/python3 "$dropfiles" $((X + 60)) $((Y + 200)) "$big" || fail "no drop"
big_loaded() { [ "$(status_count)" -gt 1000000 ]; }
targets_wait 60 big_loaded || fail "the big picture was not loaded"
started=$(runs_started)
click_at "${thin_button[@]}"
thinning() { xdotool getwindowname "$window" | grep -q '^细化中'; }
targets_wait 10 thinning || fail "细化 shows no progress"
xdotool mousemove "$DRAW_X" "$DRAW_Y" key "$hotkey_key"
refused() { grep -q '^log: .*细化' "$work/quenlo.out"; }
targets_wait 10 refused || fail "the hotkey during 细化 was not refused in the log"
# A drop meanwhile is refused too, with a message (which holds 细化 until it is answered).
/usr/bin/python3 "$dropfiles" $((X + 60)) $((Y + 200)) "$picture_a" || fail "no drop"
targets_wait 10 message_says "正在处理图片（细化）" || fail "a drop during 细化 said nothing"
targets_wait 10 dismiss_message || fail "the message did not go with Enter"
thinned() { ! thinning && big_loaded_no_more; }
big_loaded_no_more() { [ "$(status_count)" -lt 1000000 ]; }
targets_wait 120 thinned || fail "细化 did not end"
[ "$(runs_started)" = "$started" ] || fail "the hotkey during 细化 started a run"
echo "the hotkey during 细化 started no run: $(grep '^log: ' "$work/quenlo.out" | tail -n 1)"

echo "== 5. a run in progress"
command -v openbox >/dev/null || { echo "openbox is not installed: no screenshot of a run"; exit 0; }
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
trap 'kill $openbox_pid 2>/dev/null; wait $openbox_pid 2>/dev/null; quenlo_cleanup' EXIT
decorated() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
targets_wait 10 decorated || fail "openbox did not come up"
# Moved once it is managed, so that its frame lies on the screen.
framed() { [ "$(xwininfo -id "$window" | awk '/Relative upper-left Y/ {print $NF}')" -gt 0 ]; }
targets_wait 10 framed || fail "openbox put no frame round the window"
xdotool windowmove --sync "$window" 60 600 || fail "the window did not move"
# The window's own area on the screen (xdotool's geometry is its frame's once it has one).
X=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $NF}')
Y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $NF}')
load_by_dialog "$picture_a"
targets_wait 10 status_shown "$points_a_doubled" || fail "picture A not loaded again"
type_into "${delay_box[@]}" 20000
# In a second row of the canvas: the first is full.
area_x=$((DRAW_X - POINTS_W - 10))
DRAW_Y=$((DRAW_Y + POINTS_H + 20))
start_slow_run
progress_shown() { xdotool getwindowname "$window" | grep -q '^[1-9][0-9]*% 剩余约'; }
targets_wait 10 progress_shown || fail "the caption shows no progress during a run"
# The frame openbox put round the window (its parent), title bar included.
frame_window=$(xwininfo -id "$window" -tree | awk '/Parent window id/ {print $4}')
frame=$(xwininfo -id "$frame_window" | awk '/Absolute upper-left X/ {x = $NF}
  /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF}
  END {print w "x" h "+" x "+" y}')
import -window root -crop "$frame" +repage \
  -define png:exclude-chunks=date,time "$docs/linux_run_in_progress.png" || fail "no screenshot"
echo "screenshot: $docs/linux_run_in_progress.png ($(xdotool getwindowname "$window"))"
xdotool key Escape
targets_wait 5 run_stopped || fail "Esc did not stop the run"
