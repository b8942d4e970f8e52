#!/usr/bin/env bash
# Sets up the machine, builds Quenlo and runs the program's main job.
#   run.sh [PICTURE...]                               on Linux: the window `quenlo`
#   run.sh --cli [PICTURE] [quenlo-cli draw options]  on Linux: quenlo-cli draw --hotkey
#   run.sh --windows [PICTURE...]                     Quenlo.exe under Wine
# With a display (DISPLAY set):
#   - by default the Linux window `quenlo` starts on the X11 desktop; with --cli Quenlo draws
#     from the command line: `quenlo-cli draw PICTURE --hotkey` (the built-in picture when none
#     is named). Put the pointer where the picture's top-left corner goes in the program to draw
#     into and press F5 (or the key named); F5 or Esc stops the run;
#   - with --windows it links a CJK font in the user's Wine prefix
#     (scripts/wine-cjk-font-link.sh), then starts Quenlo.exe under Wine with the practice canvas
#     (Sketchpad.exe) beside it to draw into: put the mouse on the canvas and press the hotkey
#     that the main window's caption names. Closing Quenlo closes the canvas too.
# Without one: runs both main jobs headless under an Xvfb of their own and prints what they
#   drew and the screenshots' paths (QUENLO_SCREENSHOT_DIR chooses the folder, default
#   build/screenshots): Quenlo.exe draws the built-in picture into the practice canvas, and
#   quenlo-cli draw draws it into mtpaint.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" >/dev/null

windows=0 cli=0
if [ "${1:-}" = --windows ]; then
  windows=1
  shift
elif [ "${1:-}" = --cli ]; then
  cli=1
  shift
fi

build_windows() {
  cmake --preset win32 >/dev/null
  cmake --build --preset win32 --target Quenlo Sketchpad quenlo-probe >/dev/null
}
build_linux() {
  cmake --preset native >/dev/null
  cmake --build --preset native --target quenlo-cli >/dev/null
}
build_linux_window() {
  cmake --preset native >/dev/null
  cmake --build --preset native --target quenlo >/dev/null
}
bin=$root/build/win32
program=$bin/app/Quenlo.exe
sketchpad=$bin/tools/sketchpad/Sketchpad.exe
probe=$bin/tools/probe/quenlo-probe.exe
cli_program=$root/build/native/tools/cli/quenlo-cli

if [ -n "${DISPLAY:-}" ]; then
  if [ "$windows" = 1 ]; then
    build_windows
    # The user's own Wine prefix: readable Chinese and Japanese texts from the first window on.
    bash "$root/scripts/wine-cjk-font-link.sh"
    wine "$sketchpad" --at 40,80 --size 480x480 &
    canvas=$!
    status=0
    wine "$program" "$@" || status=$?
    kill "$canvas" 2>/dev/null || true
    exit $status
  fi
  if [ "$cli" = 0 ]; then
    build_linux_window
    exec "$root/build/native/app/quenlo" "$@"
  fi
  build_linux
  picture=--builtin
  if [ "$#" -gt 0 ] && [ "${1#-}" = "$1" ]; then
    picture=$1
    shift
  fi
  exec "$cli_program" draw "$picture" --hotkey "$@"
fi

out=${QUENLO_SCREENSHOT_DIR:-$root/build/screenshots}
build_windows
"$root/scripts/headless.sh" bash "$root/tools/sketchpad/draw_demo.sh" "$program" "$sketchpad" \
  "$probe" "$out"
if [ "$windows" = 0 ]; then
  build_linux
  "$root/scripts/headless.sh" bash "$root/tools/targets/draw_demo_linux.sh" "$cli_program" "$out"
fi
