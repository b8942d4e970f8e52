#!/usr/bin/env bash
# Benchmark of thinning under Wine (not a test): "细化" in the main window against
# `quenlo-cli.exe process PICTURE thin`, the same Windows build under the same Wine, on a
# 1600 x 1200 photograph-like picture (ImageMagick's plasma, fixed seed). Prints each time and
# the ratio window / quenlo-cli (medians of the repetitions).
#   - window: from the click on "细化" (quenlo-probe posts it) until the status text counts the
#     thinned picture's points (a quenlo-probe started before the click polls for it); the
#     picture is loaded from the command line of a fresh Quenlo.exe for every repetition;
#   - quenlo-cli: the whole command (start, decoding, black and white, thinning, output), as a
#     user outside the window would run it; `process` without thinning is shown beside it.
# Usage: scripts/bench-thin.sh [BUILD_DIR] [REPETITIONS]   (default build/win32, 3)
set -euo pipefail
source "$(dirname "$0")/bench-wine.sh" "$@" -- Quenlo quenlo-probe quenlo-cli
repetitions=${bench_extra:-3}

photo=$work/photo.jpg
convert -size 1600x1200 -seed 7 plasma:fractal -blur 0x2 "$photo"
photo_windows="Z:${photo//\//\\}"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

read -r _ _ loaded < <(wine "$cli" process "$photo_windows" 2>/dev/null | head -n 1 | tr -d '\r')
read -r _ _ thinned < <(wine "$cli" process "$photo_windows" thin 2>/dev/null | head -n 1 | tr -d '\r')
echo "1600 x 1200 picture: $loaded black points after loading, $thinned after thinning"

cli_times=() process_times=() window_times=()
for _ in $(seq "$repetitions"); do
  start=$(now_ms)
  wine "$cli" process "$photo_windows" thin >/dev/null 2>&1
  cli_times+=($(($(now_ms) - start)))
  start=$(now_ms)
  wine "$cli" process "$photo_windows" >/dev/null 2>&1
  process_times+=($(($(now_ms) - start)))

  bench_start_quenlo "$photo_windows"
  probe wait-text "$MAIN" $LOG_BOX "该图有${loaded}个黑点" 60 >/dev/null
  probe wait-text "$MAIN" $LOG_BOX "该图有${thinned}个黑点" 600 >"$work/waiter.txt" &
  waiter=$!
  probe click "$MAIN" "$(control_id kThinButton)" >/dev/null
  start=$(now_ms)
  wait "$waiter"
  window_times+=($(($(now_ms) - start)))
  probe close "$MAIN" 10 >/dev/null
  wait "$QUENLO_PID" 2>/dev/null || true
done

cli_ms=$(printf '%s\n' "${cli_times[@]}" | median)
process_ms=$(printf '%s\n' "${process_times[@]}" | median)
window_ms=$(printf '%s\n' "${window_times[@]}" | median)
echo "window (细化):              ${window_times[*]} ms, median $window_ms ms"
echo "quenlo-cli.exe ... thin:    ${cli_times[*]} ms, median $cli_ms ms"
echo "quenlo-cli.exe (no thin):   ${process_times[*]} ms, median $process_ms ms"
awk -v w="$window_ms" -v c="$cli_ms" 'BEGIN { printf "ratio window / quenlo-cli thin: %.2f\n", w / c }'
