#!/usr/bin/env bash
# Benchmark of a drawing run under Wine (not a test): Quenlo.exe draws its built-in picture
# into the practice canvas at the form's delay of 1 microsecond, with the straight-line
# optimisation on and off, and the figures of each run are printed:
#   - points per second: the picture's points (and the cursor moves) over the run's time, from
#     the practice canvas's first press to its last release;
#   - planning: the planner's time for the same picture and settings (quenlo-cli plan --stats,
#     the same Windows build), as a share of the run;
#   - log: the time to write the run's log into a log box like the main window's, with the
#     run's pauses between the pieces, less the pauses alone (quenlo-log-replay), as a share of
#     the run.
# Usage: scripts/bench-draw.sh [BUILD_DIR]   (default build/win32, built with the win32 preset)
set -euo pipefail
source "$(dirname "$0")/bench-wine.sh" "$@" -- Quenlo Sketchpad quenlo-probe quenlo-cli \
  quenlo-log-replay
bench_start_quenlo

measure() {  # $1: 1 with straight lines, 0 without
  local log=$work/sketchpad-$1.log
  wine "$sketchpad" --at 20,20 --size 300x300 --witness --log-times --log "Z:${log//\//\\}" &
  local canvas=$!
  pids+=($canvas)
  probe wait "$SKETCHPAD_CAPTION" 60 >/dev/null
  read -r x y _ < <(probe where "$SKETCHPAD_CAPTION")
  hold_pointer_at $((x + 25)) $((y + 30))
  pids+=($HOLD_PID)
  focus_x_window "$SKETCHPAD_CAPTION"
  xdotool key F5
  probe wait-text "$MAIN" $LOG_BOX "共画点数" 300 >/dev/null
  release_pointer
  wine "$probe_exe" text "$MAIN" $LOG_BOX >"$work/log-$1.txt" 2>/dev/null
  probe close "$SKETCHPAD_CAPTION" 10 >/dev/null
  for _ in $(seq 100); do kill -0 $canvas 2>/dev/null || break; sleep 0.2; done

  local first last moves total plan_ms log_ms run_ms
  first=$(tr -d '\r' <"$log" | awk '$1 == "down" {print substr($NF, 2); exit}')
  last=$(tr -d '\r' <"$log" | awk '$1 == "up" {t = substr($NF, 2)} END {print t}')
  run_ms=$((last - first))
  read -r moves total < <(tr -d '\r' <"$work/log-$1.txt" | sed -n 's/^共画点数 \([0-9]*\)\/\([0-9]*\)$/\1 \2/p')
  plan_ms=$(wine "$cli" plan --builtin --straight "$1" --stats 2>/dev/null | tr -d '\r' |
    awk '$1 == "planning" {print $3}')
  log_ms=$(wine "$replay" "$work/log-$1.txt" 1 2>/dev/null | tr -d '\r' | awk '{print $NF}')
  awk -v s="$1" -v n="$total" -v k="$moves" -v t="$run_ms" -v p="$plan_ms" -v l="$log_ms" 'BEGIN {
    printf "straight lines %s: %d points (%d cursor moves) in %d ms: %.0f points/s (%.0f moves/s, %.3f ms per move)\n",
      (s == 1 ? "on " : "off"), n, k, t, n * 1000 / t, k * 1000 / t, t / k
    printf "  planning %.2f ms = %.2f %% of the run; log %.1f ms = %.2f %% of the run\n",
      p, 100 * p / t, l, 100 * l / t
  }'
  if [ "$1" = 1 ]; then probe click "$MAIN" $STRAIGHT_LINES >/dev/null; fi
}

echo "drawing run under Wine at delay 1 (built-in picture, witness practice canvas)"
measure 1
measure 0
probe close "$MAIN" 10 >/dev/null
