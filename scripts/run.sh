#!/usr/bin/env bash
# Sets up the machine, builds Quenlo.exe and runs the program's main job.
#   With a display (DISPLAY set): starts Quenlo.exe under Wine on it.
#   Without one: starts it under an Xvfb of its own, waits for the main window, saves a
#   screenshot as PNG and prints the file's path.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/scripts/setup.sh" >/dev/null
cmake --preset win32 >/dev/null
cmake --build --preset win32 >/dev/null
program=$root/build/win32/app/Quenlo.exe
probe=$root/build/win32/tools/probe/quenlo-probe.exe

if [ -n "${DISPLAY:-}" ]; then
  exec wine "$program" "$@"
fi

out=${QUENLO_SCREENSHOT_DIR:-$root/build/screenshots}
mkdir -p "$out"
export QUENLO_RUN_PROGRAM=$program QUENLO_RUN_PROBE=$probe QUENLO_RUN_OUT=$out
"$root/scripts/headless.sh" bash -c '
  wine "$QUENLO_RUN_PROGRAM" &
  pid=$!
  wine "$QUENLO_RUN_PROBE" wait "Quenlo - " 60 >/dev/null || { echo "main window did not appear" >&2; exit 1; }
  sleep 2
  shot=$QUENLO_RUN_OUT/quenlo-main-window.png
  import -window root "$shot"
  wine "$QUENLO_RUN_PROBE" close "Quenlo - " 5 >/dev/null || true
  wait $pid || true
  echo "$shot"
'
