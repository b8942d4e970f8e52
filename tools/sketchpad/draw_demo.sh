#!/usr/bin/env bash
# The program's main job without a user: Quenlo.exe draws its built-in picture into the
# practice canvas, and a screenshot of both windows is saved. Runs on an X display with a Wine
# prefix (scripts/run.sh starts it under scripts/headless.sh when there is no display).
#
#   draw_demo.sh QUENLO.exe SKETCHPAD.exe QUENLO-PROBE.exe OUT_DIR
#
# Prints the screenshot's path (OUT_DIR/quenlo-drawing.png); OUT_DIR also gets
# quenlo-main-window.png (the main window with its status text, before the run) and
# sketchpad-drawing.bmp (the practice canvas's drawing). Exit 1 when a step does not happen.
set -uo pipefail
quenlo=$1 sketchpad=$2 probe_exe=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
PROBE_EXE=$probe_exe
source "$here/../probe/drive.sh"
mkdir -p "$out"
out=$(cd "$out" && pwd)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap cleanup EXIT
fail() { echo "draw_demo: $*" >&2; exit 1; }
# shot FILE WINDOW...: a screenshot of the screen part that holds the windows.
shot() {
  local file=$1 left=100000 top=100000 right=0 bottom=0 caption w h x y
  shift
  for caption in "$@"; do
    read -r _ _ _ _ w h x y < <(probe where "$caption") || fail "no window '$caption'"
    ((x < left)) && left=$x
    ((y < top)) && top=$y
    ((x + w > right)) && right=$((x + w))
    ((y + h > bottom)) && bottom=$((y + h))
  done
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$file"
}

# Window captions drawn by Wine itself (no window manager here), and a CJK font linked to the
# fonts that message boxes and captions use, so that every text shows.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >/dev/null 2>&1
bash "$here/../../scripts/wine-cjk-font-link.sh"

bmp=$out/sketchpad-drawing.bmp
wine "$sketchpad" --at 24,60 --size 300x300 --witness --save "Z:${bmp//\//\\}" &
canvas=$!
pids+=($canvas)
probe wait "$SKETCHPAD_CAPTION" 60 >/dev/null || fail "the practice canvas did not appear"
wine "$quenlo" &
pids+=($!)
probe wait "$BOX" 60 >/dev/null || fail "the notice box did not appear"
enter_on_box "$NOTICE" || fail "the notice box stayed"
probe wait-text "$MAIN" $LOG_BOX "键停止" 30 >/dev/null || fail "no status text"
sleep 0.5  # let the controls finish painting
shot "$out/quenlo-main-window.png" "$MAIN"

# The cursor where the picture's top-left corner goes; the X pointer held meanwhile.
read -r area_x area_y _ < <(probe where "$SKETCHPAD_CAPTION")
hold_pointer_at $((area_x + 80)) $((area_y + 70)) || fail "could not hold the X pointer"
pids+=($HOLD_PID)
focus_x_window "$SKETCHPAD_CAPTION"
xdotool key F5
probe wait-text "$MAIN" $LOG_BOX "共画点数" 120 >/dev/null || fail "the drawing did not finish"
release_pointer
sleep 0.5
shot "$out/quenlo-drawing.png" "$SKETCHPAD_CAPTION" "$MAIN"
probe close "$MAIN" 10 >/dev/null
probe close "$SKETCHPAD_CAPTION" 10 >/dev/null
for _ in $(seq 100); do kill -0 $canvas 2>/dev/null || break; sleep 0.2; done  # it saves on close
echo "$out/quenlo-drawing.png"
