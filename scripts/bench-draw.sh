#!/usr/bin/env bash
# Benchmark of drawing runs under Wine (not a test): at the default delay of 1 microsecond,
# with straight lines on, Quenlo.exe draws the built-in picture and the line drawing of the
# end-to-end tests (about 11,000 points) into the practice canvas painting from its window
# messages alone, once paced to the canvas (the default) and once with --no-pacing. For each
# run it prints:
#   - points per second: the picture's points over the run's time (cursor moves per second);
#   - missing and extra pixels of the canvas's drawing against the picture's points;
#   - the shares of the run's time spent in handing the input over to the canvas, in writing
#     the log and in planning (everything outside the desktop calls), from Quenlo.exe
#     --run-figures (drawing/timed_desktop.h).
# Then the ratios paced / unpaced. The machine is shared: compare figures of one run only.
# Usage: scripts/bench-draw.sh [BUILD_DIR]   (default build/win32, built with the win32 preset)
set -euo pipefail
source "$(dirname "$0")/bench-wine.sh" "$@" -- Quenlo Sketchpad quenlo-probe quenlo-cli
line_drawing=$root/app/tests/pictures/line_drawing.png
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# measure NAME PICTURE|--builtin W H [--no-pacing]: one run; prints its line and keeps
# "NAME points_per_second" in $work/rates.
measure() {
  local name=$1 picture=$2 width=$3 height=$4 pacing=${5:-}
  local figures=$work/figures-$name.txt canvas_log=$work/canvas-$name.log
  local drawing=$work/drawing-$name.bmp points=$work/points-$name.txt
  local arguments=("--run-figures=$(windows_path "$figures")")
  [ -n "$pacing" ] && arguments+=("$pacing")
  if [ "$picture" = --builtin ]; then
    wine "$cli" process --builtin 2>/dev/null | tr -d '\r' >"$points"
  else
    arguments+=("$(windows_path "$picture")")
    wine "$cli" process "$(windows_path "$picture")" 2>/dev/null | tr -d '\r' >"$points"
  fi
  local count
  read -r _ _ count <"$points"
  bench_start_quenlo "${arguments[@]}"
  probe wait-text "$MAIN" $LOG_BOX "该图有${count}个黑点" 30 >/dev/null
  probe set-text "$MAIN" $DELAY_BOX 1 >/dev/null
  [ "$(probe checked "$MAIN" $STRAIGHT_LINES)" = 1 ] || probe click "$MAIN" $STRAIGHT_LINES >/dev/null
  wine "$sketchpad" --at 20,20 --size "${width}x$height" --save "$(windows_path "$drawing")" \
    --log "$(windows_path "$canvas_log")" &
  local canvas=$!
  pids+=($canvas)
  probe wait "$SKETCHPAD_CAPTION" 60 >/dev/null
  local x y
  read -r x y _ < <(probe where "$SKETCHPAD_CAPTION")
  hold_pointer_at $((x + 25)) $((y + 30))
  pids+=($HOLD_PID)
  focus_x_window "$SKETCHPAD_CAPTION"
  xdotool key F5
  probe wait-text "$MAIN" $LOG_BOX "共画点数" 600 >/dev/null
  release_pointer
  probe close "$SKETCHPAD_CAPTION" 10 >/dev/null
  for _ in $(seq 100); do kill -0 $canvas 2>/dev/null || break; sleep 0.2; done
  probe close "$MAIN" 10 >/dev/null
  for _ in $(seq 150); do kill -0 $QUENLO_PID 2>/dev/null || break; sleep 0.2; done

  local compared
  compared=$(/usr/bin/python3 "$root/app/tests/compare_drawing.py" "$drawing" "$points" 25 30) || true
  compared=${compared%%$'\n'*}
  tr -d '\r' <"$figures" | awk -v name="$name" -v n="$count" -v cmp="$compared" \
    -v rates="$work/rates" '$1 == "run" {
    run = $2; handover = $6; log_ms = $10; own = $12; moves = $14
    split(cmp, c, /[ ,]+/)  # points N drawn D missing M extra E
    printf "%-26s %6d points in %7.0f ms: %6.0f points/s (%6.0f moves/s)  missing %d extra %d\n",
      name, n, run, n * 1000 / run, moves * 1000 / run, c[6], c[8]
    printf "%-26s handover %5.1f %%  log %4.2f %%  planning %4.2f %%  (planning + log %4.2f %%)\n",
      "", 100 * handover / run, 100 * log_ms / run, 100 * own / run, 100 * (log_ms + own) / run
    printf "%s %.1f\n", name, n * 1000 / run >> rates
  }'
}

echo "drawing runs under Wine at delay 1, straight lines on, ordinary practice canvas"
measure builtin-paced --builtin 300 300
measure builtin-unpaced --builtin 300 300 --no-pacing
measure line-drawing-paced "$line_drawing" 640 500
measure line-drawing-unpaced "$line_drawing" 640 500 --no-pacing
awk '{rate[$1] = $2} END {
  printf "paced / unpaced points per second: built-in %.2f, line drawing %.2f\n",
    rate["builtin-paced"] / rate["builtin-unpaced"],
    rate["line-drawing-paced"] / rate["line-drawing-unpaced"]
}' "$work/rates"
