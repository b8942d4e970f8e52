#!/usr/bin/env bash
# Benchmark of drawing runs under Wine (not a test): at the default delay of 1 microsecond,
# with straight lines on, Quenlo.exe draws the built-in picture and the line drawing of the
# end-to-end tests (about 11,000 points) into two practice canvases: the ordinary one, painting
# from its window messages alone, and a frame-bound one (--frames: moves painted once a frame,
# as a browser page does). Each picture is drawn three ways: paced (the planner, paced on the
# hand-over and on the screen, the default), unpaced (the planner, --no-pacing) and with fast
# strokes (the preview menu's "快速笔画", set through the settings file). For each run it prints:
#   - points per second: the picture's points over the run's time, and cursor moves per second;
#   - missing and extra pixels of the canvas's drawing against the picture's points;
#   - the shares of the run's time spent in handing the input over to the canvas, in writing
#     the log and in planning and reading the screen (everything outside the desktop calls),
#     from Quenlo.exe --run-figures (drawing/timed_desktop.h);
#   - with fast strokes, the run's last log line: "快速笔画 P遍 重画M条 未完成K条" (passes,
#     chords sent again, chords left incomplete).
# Then the ratios paced / unpaced and fast strokes / paced. The machine is shared: compare
# figures of one run only.
# Usage: scripts/bench-draw.sh [BUILD_DIR]   (default build/win32, built with the win32 preset)
set -euo pipefail
source "$(dirname "$0")/bench-wine.sh" "$@" -- Quenlo Sketchpad quenlo-probe quenlo-cli
line_drawing=$root/app/tests/pictures/line_drawing.png
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# set_fast_strokes on|off: the choice as Quenlo.exe will read it from its settings file at its
# next start (the file is written when it closes, so it is there after the first run).
set_fast_strokes() {
  local file
  file=$(find "$WINEPREFIX/drive_c/users" -ipath '*/quenlo/settings.ini' 2>/dev/null | head -n 1)
  [ -n "$file" ] || return 0
  sed -i "s/^fast_strokes=[a-z]*/fast_strokes=$1/" "$file"
  grep -q "^fast_strokes=$1" "$file" || printf 'fast_strokes=%s\r\n' "$1" >>"$file"
}

# measure NAME PICTURE|--builtin W H paced|unpaced|fast [CANVAS_OPTION]: one run; prints its
# lines and keeps "NAME points_per_second" in $work/rates.
measure() {
  local name=$1 picture=$2 width=$3 height=$4 mode=$5 canvas_option=${6:-}
  local figures=$work/figures-$name.txt canvas_log=$work/canvas-$name.log
  local drawing=$work/drawing-$name.bmp points=$work/points-$name.txt
  local arguments=("--run-figures=$(windows_path "$figures")")
  [ "$mode" = unpaced ] && arguments+=(--no-pacing)
  if [ "$mode" = fast ]; then set_fast_strokes on; else set_fast_strokes off; fi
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
  wine "$sketchpad" --at 20,20 --size "${width}x$height" $canvas_option --save "$(windows_path "$drawing")" \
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
  local fast_line=
  if [ "$mode" = fast ]; then
    fast_line=$(probe wait-text "$MAIN" $LOG_BOX "快速笔画 " 10 | grep '^快速笔画 ' | tr -d '\r') ||
      fast_line="(drawn without fast strokes: no settings file to choose them in yet)"
  fi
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
  [ -z "$fast_line" ] || printf '%-26s %s\n' "" "$fast_line"
}

for canvas in ordinary frames; do
  option=
  [ "$canvas" = frames ] && option=--frames
  echo "drawing runs under Wine at delay 1, straight lines on, $canvas practice canvas"
  for mode in paced unpaced fast; do
    measure "$canvas-builtin-$mode" --builtin 300 300 $mode $option
  done
  for mode in paced unpaced fast; do
    measure "$canvas-line-drawing-$mode" "$line_drawing" 640 500 $mode $option
  done
done
awk '{rate[$1] = $2} END {
  split("ordinary frames", canvases, " ")
  for (i = 1; i <= 2; i++) {
    c = canvases[i]
    printf "%-8s paced / unpaced: built-in %.2f, line drawing %.2f;", c,
      rate[c "-builtin-paced"] / rate[c "-builtin-unpaced"],
      rate[c "-line-drawing-paced"] / rate[c "-line-drawing-unpaced"]
    printf " fast strokes / paced: built-in %.2f, line drawing %.2f\n",
      rate[c "-builtin-fast"] / rate[c "-builtin-paced"],
      rate[c "-line-drawing-fast"] / rate[c "-line-drawing-paced"]
  }
}' "$work/rates"
