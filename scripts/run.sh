#!/usr/bin/env bash
# Sets up the machine, builds Quenlo.exe and the practice canvas, and runs the program's main
# job.
#   With a display (DISPLAY set): links a CJK font in the user's Wine prefix
#     (scripts/wine-cjk-font-link.sh), then starts Quenlo.exe under Wine on the display, with the
#     practice canvas (Sketchpad.exe) beside it to draw into: put the mouse on the canvas and press the hotkey
#     that the main window's caption names. Closing Quenlo closes the canvas too.
#   Without one: runs the main job headless under an Xvfb of its own: the built-in picture is
#     drawn into the practice canvas, and a screenshot of both windows is saved as PNG; its path
#     is printed (QUENLO_SCREENSHOT_DIR chooses the folder, default build/screenshots).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target Quenlo Sketchpad quenlo-probe >/dev/null
bin=$root/build/win32
program=$bin/app/Quenlo.exe
sketchpad=$bin/tools/sketchpad/Sketchpad.exe
probe=$bin/tools/probe/quenlo-probe.exe

if [ -n "${DISPLAY:-}" ]; then
  # The user's own Wine prefix: readable Chinese and Japanese texts from the first window on.
  bash "$root/scripts/wine-cjk-font-link.sh"
  wine "$sketchpad" --at 40,80 --size 480x480 &
  canvas=$!
  status=0
  wine "$program" "$@" || status=$?
  kill "$canvas" 2>/dev/null || true
  exit $status
fi

out=${QUENLO_SCREENSHOT_DIR:-$root/build/screenshots}
"$root/scripts/headless.sh" bash "$root/tools/sketchpad/draw_demo.sh" "$program" "$sketchpad" \
  "$probe" "$out"
