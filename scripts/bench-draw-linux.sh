#!/usr/bin/env bash
# Benchmark of quenlo-cli draw on Linux into real targets (not a test): for each target, the
# built-in picture and the line drawing of the end-to-end tests (about 11,000 points), paced
# on the screen (the default), with --pacing none and with --fast-strokes, each into a freshly
# started target (tools/targets/targets.sh). For each run it prints:
#   - points per second (the picture's points over the run's time) and the cursor moves;
#   - missing and extra pixels of the screen against the picture's points (signature_pad
#     within 2 pixels, as its test allows);
#   - the pacing's waits and timeouts, and with fast strokes the passes and the chords sent
#     again, from the draw command's last line.
# The machine is shared: compare figures of one run only.
# Usage: scripts/bench-draw-linux.sh [BUILD_DIR] [TARGET[:PAGE]...]
#   BUILD_DIR  default build/native (built with the native preset)
#   TARGET     mtpaint, kolourpaint, chromium:PAGE, firefox:PAGE (PAGE: lines, coalesced,
#              signature, dropping); default all paint programs, Chromium's four pages and
#              Firefox's lines page, then the wlroots route's two and the kde route's lines page
#              wlroots:chromium:PAGE  the wlroots route: Chromium as a Wayland client of a
#              headless sway (tools/targets/sway.sh), drawn into through the virtual pointer
#              kde:chromium:PAGE  the kde route: Chromium as a Wayland client of a headless
#              KWin (tools/targets/kde.sh), drawn into through KWin's fake input, quenlo-cli
#              allowed by the build's desktop file
# With a wlroots target it also prints the route's own figures: the cost of an input with no
# target (a round trip each), and bursts of over 20,000 moves with nothing waiting for the
# screen at several spacings (QUENLO_WLROOTS_EVENT_GAP_US): whether the page stays connected,
# which bounds the spacing the route keeps.
# BENCH_PICTURES="builtin" (default "builtin line") leaves the line drawing out: paced, it takes
# minutes in a browser. Without a display it runs itself under scripts/headless.sh.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/headless.sh" bash "$0" "$@"; fi

build=$root/build/native
if [ $# -gt 0 ] && [ -d "$1" ]; then
  build=$1
  shift
fi
QUENLO_CLI=${QUENLO_CLI:-$build/tools/cli/quenlo-cli}
[ -x "$QUENLO_CLI" ] || { echo "no $QUENLO_CLI: build the native preset first" >&2; exit 1; }
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(mtpaint kolourpaint chromium:lines chromium:coalesced chromium:signature chromium:dropping firefox:lines
    wlroots:chromium:lines wlroots:chromium:coalesced kde:chromium:lines)

TARGETS_WORK=$(mktemp -d /tmp/quenlo-bench-draw.XXXXXX)
source "$root/tools/targets/targets.sh"
source "$root/tools/targets/sway.sh"
source "$root/tools/targets/kde.sh"
trap 'targets_cleanup; rm -rf "$TARGETS_WORK"' EXIT
trap 'exit 130' INT TERM
QUENLO_KWIN_SCREEN=$(realpath "$build/tools/targets/quenlo-kwin-screen" 2>/dev/null) && export QUENLO_KWIN_SCREEN

line_drawing=$root/app/tests/pictures/line_drawing.png
format="%-26s %-8s %-7s %6s %7s %8s %6s %7s %6s %6s %8s %6s %6s\n"
printf "$format" target picture mode points ms points/s moves missing extra waits timeouts passes again

# measure TARGET PAGE PICTURE_NAME MODE: one run, one line of the table.
measure() {
  local target=$1 page=$2 picture_name=$3 mode=$4 picture options=()
  picture=--builtin
  [ "$picture_name" = line ] && picture=$line_drawing
  case $mode in
    none) options=(--pacing none) ;;
    fast) options=(--fast-strokes) ;;
  esac
  local label=${ROUTE:+$ROUTE:}$target${page:+:$page}
  if ! target_start "$target" $page 2>"$TARGETS_WORK/start.err"; then
    printf "%-26s %-8s %-7s  %s\n" "$label" "$picture_name" "$mode" "not ready: $(head -n 1 "$TARGETS_WORK/start.err")"
    return
  fi
  local tolerance=0
  [ "$page" = signature ] && tolerance=2
  DRAW_TOLERANCE=$tolerance target_draw bench "$picture" "${options[@]}" || true
  local ms
  ms=$(summary_figure ms)
  if [ -z "$ms" ]; then
    printf "%-26s %-8s %-7s  %s\n" "$label" "$picture_name" "$mode" \
      "no summary (status $DRAW_STATUS): $(tail -n 1 "$TARGETS_WORK/bench.out")"
    return
  fi
  printf "$format" "$label" "$picture_name" "$mode" "$POINTS_N" "$ms" \
    "$(awk -v n="$POINTS_N" -v ms="$ms" 'BEGIN { printf "%.0f", (ms > 0 ? n * 1000 / ms : 0) }')" \
    "$(summary_figure moves)" "${MISSING:-?}" "${EXTRA:-?}" "$(summary_figure waits)" \
    "$(summary_figure timeouts)" "$(summary_figure passes)" "$(summary_figure 'chords sent again')"
}

# Microseconds a move of the last run's summary line.
microseconds_a_move() {
  awk -v ms="$(summary_figure ms)" -v n="$(summary_figure moves)" \
    'BEGIN { printf "%.0f", (n > 0 ? ms * 1000 / n : 0) }'
}

# wlroots_route_figures: the input's cost with no target, and the bursts.
wlroots_route_figures() {
  local out=$TARGETS_WORK/cost.out
  "$QUENLO_CLI" draw --builtin --pacing none --delay 0 --at 900,600 >"$out" 2>&1
  DRAW_SUMMARY=$(grep '^drawn ' "$out" | tail -n 1)
  echo "wlroots: an input with no target (a move and its round trip): $(microseconds_a_move) us a move over $(summary_figure moves) moves"
  local bformat="%-8s %7s %7s %9s %-10s %7s %6s\n"
  printf "$bformat" gap_us moves ms us/move connected missing extra
  local gap
  for gap in ${BENCH_GAPS:-0 50 100 200}; do
    TARGET_CANVAS_W=1200 TARGET_CANVAS_H=960 target_start chromium coalesced 2>/dev/null || {
      echo "$gap: chromium not ready"
      continue
    }
    QUENLO_WLROOTS_EVENT_GAP_US=$gap DRAW_PICTURE_OPTIONS="--scale 180" target_draw burst \
      "$line_drawing" --straight 0 --pacing none --delay 0 || true
    local connected=no
    target_page_ready coalesced && connected=yes
    printf "$bformat" "$gap" "$(summary_figure moves)" "$(summary_figure ms)" "$(microseconds_a_move)" \
      "$connected" "${MISSING:-?}" "${EXTRA:-?}"
  done
  target_stop
}

# kde_route_figures: the input's cost with no target; then KWin is stopped.
kde_route_figures() {
  target_stop
  local out=$TARGETS_WORK/cost.out
  QUENLO_KDE_EVENT_GAP_US=0 "$QUENLO_CLI" draw --builtin --pacing none --delay 0 --at 10,10 >"$out" 2>&1
  DRAW_SUMMARY=$(grep '^drawn ' "$out" | tail -n 1)
  echo "kde: an input with no target (a move and its round trip): $(microseconds_a_move) us a move over $(summary_figure moves) moves"
  kde_stop
}

for spec in "${targets[@]}"; do
  ROUTE=
  if [ "${spec%%:*}" = wlroots ]; then
    ROUTE=wlroots
    spec=${spec#wlroots:}
    if [ -z "${SWAY_PID:-}" ]; then sway_start || { echo "wlroots: headless sway did not start"; continue; }; fi
  elif [ -n "${SWAY_PID:-}" ]; then
    target_stop
    sway_stop
  fi
  if [ "${spec%%:*}" = kde ]; then
    ROUTE=kde
    spec=${spec#kde:}
    if [ -z "${KDE_PID:-}" ]; then
      kde_start "$build/share/applications/quenlo-cli.desktop" ||
        { echo "kde: headless KWin did not start"; continue; }
    fi
  elif [ -n "${KDE_PID:-}" ]; then
    kde_route_figures
  fi
  target=${spec%%:*} page=
  [ "$spec" != "$target" ] && page=${spec#*:}
  if ! target_available "$target"; then
    echo "$spec: $(target_program "$target" || echo "$target") is not installed"
    continue
  fi
  for picture_name in ${BENCH_PICTURES:-builtin line}; do
    for mode in paced none fast; do measure "$target" "$page" "$picture_name" "$mode"; done
  done
done
if [ -n "${KDE_PID:-}" ]; then kde_route_figures; fi
if [ -n "${SWAY_PID:-}" ]; then
  target_stop
  wlroots_route_figures
fi
