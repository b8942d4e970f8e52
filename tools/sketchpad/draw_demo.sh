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
mkdir -p "$out"
out=$(cd "$out" && pwd)
main="Quenlo - 支持拖入图片"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap cleanup EXIT
fail() { echo "draw_demo: $*" >&2; exit 1; }
probe() { local text; text=$(wine "$probe_exe" "$@" 2>/dev/null) || return 1; printf '%s\n' "${text//$'\r'/}"; }
focus() {
  local xwindow
  xwindow=$(xdotool search --name "^$1\$" 2>/dev/null | tail -n 1)
  [ -n "$xwindow" ] && timeout 5 xdotool windowfocus --sync "$xwindow" 2>/dev/null
}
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
for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
done
wineserver -w

bmp=$out/sketchpad-drawing.bmp
wine "$sketchpad" --at 24,60 --size 300x300 --witness --save "Z:${bmp//\//\\}" &
canvas=$!
pids+=($canvas)
probe wait "Quenlo Sketchpad" 60 >/dev/null || fail "the practice canvas did not appear"
wine "$quenlo" &
pids+=($!)
probe wait "信息：" 60 >/dev/null || fail "the notice box did not appear"
for _ in 1 2 3 4 5; do
  focus "信息："
  xdotool key Return
  probe gone "信息：" 3 >/dev/null && break
done
probe wait-text "$main" 102 "键停止" 30 >/dev/null || fail "no status text"
sleep 0.5  # let the controls finish painting
shot "$out/quenlo-main-window.png" "$main"

# The cursor where the picture's top-left corner goes; the X pointer held meanwhile (see
# tools/probe/hold_pointer.py).
read -r area_x area_y _ < <(probe where "Quenlo Sketchpad")
xdotool mousemove $((area_x + 80)) $((area_y + 70))
/usr/bin/python3 "$here/../probe/hold_pointer.py" 300 >"$out/.hold" &
hold=$!
pids+=($hold)
for _ in $(seq 50); do grep -qs held "$out/.hold" && break; sleep 0.2; done
probe cursor $((area_x + 80)) $((area_y + 70)) || fail "cursor not placed"
focus "Quenlo Sketchpad"
xdotool key F5
probe wait-text "$main" 102 "共画点数" 120 >/dev/null || fail "the drawing did not finish"
kill $hold 2>/dev/null
rm -f "$out/.hold"
sleep 0.5
shot "$out/quenlo-drawing.png" "Quenlo Sketchpad" "$main"
probe close "$main" 10 >/dev/null
probe close "Quenlo Sketchpad" 10 >/dev/null
for _ in $(seq 100); do kill -0 $canvas 2>/dev/null || break; sleep 0.2; done  # it saves on close
echo "$out/quenlo-drawing.png"
