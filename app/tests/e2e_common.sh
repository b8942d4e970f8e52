# Shared parts of the end-to-end tests: sourced by each *_test.sh, which are run by CTest
# under Wine with a display (scripts/headless.sh) as
#   bash TEST.sh QUENLO.exe QUENLO-PROBE.exe SKETCHPAD.exe QUENLO-CLI.exe
# Every wait polls for a condition with a limit; nothing relies on a fixed sleep alone.
# For a closer look at a failure: QUENLO_E2E_KEEP=DIR keeps the test's files (drawings, logs)
# there, and QUENLO_E2E_SKETCH_ARGS adds options to the practice canvas (e.g. --log-moves).
set -u
QUENLO=$1 PROBE=$2 SKETCHPAD=$3 CLI=$4
TESTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PYTHON=/usr/bin/python3
PROBE_EXE=$PROBE
source "$TESTS_DIR/../../tools/probe/drive.sh"
WORK=$(mktemp -d /tmp/quenlo-e2e.XXXXXX)

started_pids=()
cleanup() {
  local pid
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${started_pids[@]}"; do wait "$pid" 2>/dev/null; done
  if [ -n "${QUENLO_E2E_KEEP:-}" ]; then mkdir -p "$QUENLO_E2E_KEEP" && cp -r "$WORK"/. "$QUENLO_E2E_KEEP"/; fi
  rm -rf "$WORK"
  if declare -F extra_cleanup >/dev/null; then extra_cleanup; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [ -s "${SKETCH_LOG:-}" ]; then
    echo "practice canvas log (last lines):"
    tail -n 5 "$SKETCH_LOG"
  fi
  if probe wait "$MAIN" 0 >/dev/null; then
    echo "log box (last lines):"
    probe text "$MAIN" $LOG_BOX 2 | tail -n 5
  fi
  exit 1
}
note() { echo "--- $*"; }

# A path of the test's work folder as Windows programs under Wine see it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# wait_for SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds.
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# open_size_dialog: the drawing-size dialog from the preview's menu (tools/probe/drive.sh).
open_size_dialog() { open_size_dialog_by_menu || fail "the preview's menu opened no size dialog"; }

# tick_in_preview_menu ITEM: shows the preview and clicks ITEM ("快速笔画" or "容差1像素") in its
# right-button menu with the keyboard, as a user does: the menu opens at the pointer, and Up
# from no selection is its last item, "绘画尺寸…", with these two above it. A click flips the
# item's tick; the runs that follow show which it has.
tick_in_preview_menu() {
  local ups
  case $1 in
    快速笔画) ups="Up Up Up" ;;
    容差1像素) ups="Up Up" ;;
    *) fail "no menu item '$1'" ;;
  esac
  if [ "$(probe checked "$MAIN" $PREVIEW_BOX)" != 1 ]; then
    probe click "$MAIN" $PREVIEW_BOX || fail "no preview box"
  fi
  wait_for 10 preview_geometry >/dev/null || fail "the preview did not show"
  eval "$(preview_geometry)"
  local try
  for try in 1 2 3; do
    xdotool mousemove $((X + 20)) $((Y + 20)) click 3
    probe menu shown 5 || continue
    # shellcheck disable=SC2086
    xdotool key $ups Return
    probe menu gone 5 || fail "the preview's menu stayed open after '$1'"
    return 0
  done
  fail "the preview's menu did not open"
}

# closing_quenlo: closes the main window; Quenlo.exe must end with exit code 0.
closing_quenlo() {
  probe close "$MAIN" 5 >/dev/null
  wait_exit "$QUENLO_PID" 30
  [ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"
}

# start_quenlo [ARGS...]: starts Quenlo.exe (with ARGS on its command line, such as a
# picture's path) with the main window's initial settings (with KEEP_SETTINGS=1: with those it
# remembered), checks the notice box and dismisses it with Enter; sets QUENLO_PID.
start_quenlo() {
  [ "${KEEP_SETTINGS:-0}" = 1 ] || forget_quenlo_settings
  wine "$QUENLO" "$@" &
  QUENLO_PID=$!
  started_pids+=("$QUENLO_PID")
  probe wait "$BOX" 60 >/dev/null || fail "the notice box did not appear"
  local text
  text=$(probe text "$BOX" $MESSAGE_TEXT 5)
  [ "$text" = "$NOTICE" ] || fail "notice box text: '$text'"
  dismiss_box "$NOTICE"
}

# dismiss_box TEXT: Enter on the message box showing TEXT; the test fails when it stays.
dismiss_box() { enter_on_box "$1" || fail "the message box '$1' did not go away on Enter"; }

# wait_exit PID SECONDS: waits for the process to end and sets EXIT_CODE to its exit code
# ("running" when it did not end in time). Not in a subshell: only this shell can wait for it.
wait_exit() {
  local pid=$1 end=$((SECONDS + $2))
  EXIT_CODE=running
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
  wait "$pid"
  EXIT_CODE=$?
}

# The built-in picture's points as quenlo-cli lists them, into $WORK/points.txt; prints N.
builtin_points() { picture_points --builtin; }

# picture_points PICTURE|--builtin: the picture's points as quenlo-cli lists them (the main
# window's settings), into $WORK/points.txt; prints N.
picture_points() {
  local picture=$1
  [ "$picture" = --builtin ] || picture=$(windows_path "$picture")
  wine "$CLI" process "$picture" 2>/dev/null | tr -d '\r' >"$WORK/points.txt"
  read -r _ _ count <"$WORK/points.txt"
  [ -n "${count:-}" ] || fail "quenlo-cli process $1 gave nothing"
  echo "$count"
}

# The line drawing of the drawing tests (about 11,000 points).
LINE_DRAWING=$TESTS_DIR/pictures/line_drawing.png

# start_sketchpad X Y W H: the practice canvas with its drawing area at X,Y, painting from its
# window messages alone as a paint program does; sets SKETCH_BMP, SKETCH_LOG, SKETCH_PID.
start_sketchpad() {
  SKETCH_BMP=$WORK/drawing.bmp SKETCH_LOG=$WORK/sketchpad.log
  rm -f "$SKETCH_BMP" "$SKETCH_LOG"
  wine "$SKETCHPAD" --at "$1,$2" --size "$3x$4" ${QUENLO_E2E_SKETCH_ARGS:-} --save "$(windows_path "$SKETCH_BMP")" \
    --log "$(windows_path "$SKETCH_LOG")" &
  SKETCH_PID=$!
  started_pids+=("$SKETCH_PID")
  probe wait "$SKETCHPAD_CAPTION" 60 >/dev/null || fail "the practice canvas did not appear"
}

# The drawing area's screen position as the practice canvas last logged it: "X Y".
sketch_origin() { awk '$1 == "area" {x = $2; y = $3} END {print x, y}' "$SKETCH_LOG"; }

# close_sketchpad: closes the practice canvas, which saves its drawing.
close_sketchpad() {
  probe close "$SKETCHPAD_CAPTION" 10 >/dev/null || fail "practice canvas not found"
  wait_exit "$SKETCH_PID" 30
  [ "$EXIT_CODE" = 0 ] || fail "practice canvas did not end well ($EXIT_CODE)"
  [ -s "$SKETCH_BMP" ] || fail "practice canvas saved no drawing"
}

# start_at X Y: the cursor at screen position X,Y for a drawing run, the X pointer held there
# until release_pointer (tools/probe/drive.sh).
start_at() {
  hold_pointer_at "$1" "$2" || fail "could not hold the X pointer at $1,$2"
  started_pids+=("$HOLD_PID")
}

# ready_to_draw W H: a fresh practice canvas of W x H pixels, the cursor held at a start point
# inside it and the keyboard given to it, so that the next key is the user's hotkey press; sets
# area_x, area_y (its drawing area) and start_x, start_y. A function before_run, when defined,
# runs once the canvas is there, before the cursor is placed.
ready_to_draw() {
  start_sketchpad 20 20 "$1" "$2"
  read -r area_x area_y < <(sketch_origin)
  if declare -F before_run >/dev/null; then before_run; fi
  start_x=$((area_x + 25)) start_y=$((area_y + 30))
  start_at $start_x $start_y
  focus_x_window "$SKETCHPAD_CAPTION"
}

# log_has PIECE: the main window's log box contains PIECE.
log_has() { probe text "$MAIN" $LOG_BOX 2 | grep -qF -- "$1"; }

# Counts of presses and releases that the practice canvas logged, and of releases that came
# without a press of their own.
presses() { grep -c '^down ' "$SKETCH_LOG"; }
releases() { grep -c '^up ' "$SKETCH_LOG"; }

# released_within_a_second: polls the practice canvas's log until every press is released.
released_within_a_second() {
  local end=$(($(date +%s%N) + 1000000000))
  until [ "$(presses)" = "$(releases)" ]; do
    [ "$(date +%s%N)" -lt $end ] || return 1
    sleep 0.05
  done
}
stray_releases() { grep -c '^stray-up ' "$SKETCH_LOG"; }

# presses_paired LABEL: every press the practice canvas logged was released once, and no
# release came without a press.
presses_paired() {
  [ "$(presses)" = "$(releases)" ] || fail "$1: $(presses) presses, $(releases) releases"
  [ "$(stray_releases)" = 0 ] || fail "$1: $(stray_releases) releases without a press"
}

# close_quenlo: closes the main window; the program must end with exit code 0.
close_quenlo() {
  probe close "$MAIN" 5 >/dev/null || fail "main window not found"
  wait_exit "$QUENLO_PID" 30
  [ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"
}

# start_with_picture PICTURE: Quenlo.exe with PICTURE on its command line, once the status
# counts its points (quenlo-cli's count, also left in $count).
start_with_picture() {
  count=$(picture_points "$1")
  start_quenlo "$(windows_path "$1")"
  probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
  wait_for 120 log_has "该图有${count}个黑点" || fail "$1 did not load"
}

# draw_once LABEL NAME [W H]: a whole run of the main window's picture into a fresh practice
# canvas of W x H pixels (default 300 x 300), from a start point inside it; the drawing must be
# exactly the picture's points ($WORK/points.txt from picture_points, COUNT of them): every
# press released, no point missing, no pixel extra. NAME names the files kept for a closer look.
# before_run: see ready_to_draw.
draw_once() {
  ready_to_draw "${3:-300}" "${4:-300}"
  xdotool key F5
  wait_for 20 log_has "开始作画" || fail "$1: F5 started no run"
  wait_for 240 log_has "共画点数" || fail "$1: the run did not end"
  release_pointer
  local log drawn
  log=$(probe text "$MAIN" $LOG_BOX)
  printf '%s\n' "$log" >"$WORK/logbox-${2}.txt"
  drawn=$(sed -n 's/^共画点数 \([0-9]*\)\/\([0-9]*\)$/\1 \2/p' <<<"$log")
  note "$1: log ends with '$(tail -n 3 <<<"$log" | tr '\n' '|')'"
  grep -q "^结束作画,耗时[0-9]*s$" <<<"$log" || fail "$1: no elapsed time in the log"
  [ "${drawn#* }" = "$count" ] || fail "$1: totals '$drawn', expected /$count"
  close_sketchpad
  cp "$SKETCH_LOG" "$WORK/sketchpad-$2.log"
  cp "$SKETCH_BMP" "$WORK/drawing-$2.bmp"
  presses_paired "$1"
  [ "$(presses)" -gt 0 ] || fail "$1: nothing was pressed"
  "$PYTHON" "$TESTS_DIR/compare_drawing.py" "$SKETCH_BMP" "$WORK/points.txt" \
    $((start_x - area_x)) $((start_y - area_y)) || fail "$1: the drawing differs from the picture"
}

# The fast strokes' line at a run's end: "快速笔画 P遍 重画M条 未完成K条".
fast_strokes_line() { probe text "$MAIN" $LOG_BOX 2 | grep -E '^快速笔画 [0-9]+遍 重画[0-9]+条 未完成[0-9]+条$'; }

# expect_fast_strokes LABEL yes|no: the last run drew with fast strokes, nothing left
# incomplete (yes), or with the planner (no).
expect_fast_strokes() {
  if [ "$2" = no ]; then
    fast_strokes_line >/dev/null && fail "$1: drawn with fast strokes: '$(fast_strokes_line)'"
    return 0
  fi
  wait_for 10 fast_strokes_line >/dev/null || fail "$1: no fast strokes line in the log"
  note "$1: '$(fast_strokes_line)'"
  fast_strokes_line | grep -q ' 未完成0条$' || fail "$1: chords left incomplete"
}
