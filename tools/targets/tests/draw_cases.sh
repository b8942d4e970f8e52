# Shared part of the end-to-end tests of `quenlo-cli draw` into real programs; sourced by each
# *_test.sh, which CTest runs with a display (scripts/headless.sh) as
#   bash TEST.sh TARGET QUENLO-CLI
# A test reads a table of cases, one a line:
#   NAME PAGE PICTURE CHECK [DRAW OPTIONS...]
#     PAGE     the test page for a browser (tools/testpages/PAGE.html), "-" for a paint program
#     PICTURE  builtin, line (app/tests/pictures/line_drawing.png), or builtin@P: the built-in
#              picture at P percent
#     CHECK    exact      every point drawn, no pixel more
#              near2      the same within 2 pixels both ways (a widget that smooths its strokes)
#              inexact    something missing or extra (a run that should go wrong)
#              repaired   exact, and the run sent chords again (it mended dropped strokes)
# Each case draws into a freshly started target with quenlo-cli draw --at. The test exits 77
# (CTest's skip) when there is no display, the target's program is not installed or quenlo-cli
# has no draw command yet. QUENLO_E2E_KEEP=DIR keeps the files (captures, outputs) there.
set -u
TARGET=$1
QUENLO_CLI=$(realpath "$2")
TESTS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
LINE_DRAWING=$(realpath "$TESTS_DIR/../../../app/tests/pictures/line_drawing.png")

skip() {
  echo "SKIP: $*"
  exit 77
}
[ -n "${DISPLAY:-}" ] || [ -n "${DRAW_CASES_WAYLAND:-}" ] || skip "no display: run under scripts/headless.sh"
# shellcheck source=../targets.sh
source "$TESTS_DIR/../targets.sh"
target_available "$TARGET" || skip "$(target_program "$TARGET" || echo "$TARGET") is not installed"
"$QUENLO_CLI" --help 2>/dev/null | grep -q "quenlo-cli draw" || skip "quenlo-cli has no draw command"

TARGETS_WORK=$(mktemp -d /tmp/quenlo-targets.XXXXXX)
cleanup() {
  targets_cleanup
  if [ -n "${QUENLO_E2E_KEEP:-}" ]; then mkdir -p "$QUENLO_E2E_KEEP" && cp -r "$TARGETS_WORK"/. "$QUENLO_E2E_KEEP"/; fi
  rm -rf "$TARGETS_WORK"
}
trap cleanup EXIT
trap 'exit 143' TERM INT  # a CTest timeout: the cleanup still stops the target

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
note() { echo "--- $*"; }

# run_case NAME PAGE PICTURE CHECK [DRAW OPTIONS...]
run_case() {
  local name=$1 page=$2 picture=--builtin check=$4 DRAW_PICTURE_OPTIONS=
  case $3 in
    line) picture=$LINE_DRAWING ;;
    builtin@*) DRAW_PICTURE_OPTIONS="--scale ${3#builtin@}" ;;
  esac
  shift 4
  [ "$page" = - ] && page=
  target_start "$TARGET" $page || { fail "$name: $TARGET did not come up ready"; return; }
  local tolerance=0
  [ "$check" = near2 ] && tolerance=2
  local start=$SECONDS
  DRAW_TOLERANCE=$tolerance target_draw "$name" "$picture" "$@" || {
    fail "$name: no comparison ($COMPARED)"
    return
  }
  note "$name (${DRAW_PICTURE_OPTIONS:+$DRAW_PICTURE_OPTIONS }$*): $((SECONDS - start)) s; ${DRAW_SUMMARY:-no summary}; ${COMPARED%%$'\n'*}"
  if [ "$DRAW_STATUS" != 0 ]; then
    fail "$name: quenlo-cli draw ended with status $DRAW_STATUS"
    tail -n 5 "$TARGETS_WORK/$name.out"
    return
  fi
  [ -n "$DRAW_SUMMARY" ] || fail "$name: no summary line from quenlo-cli draw"
  case $check in
    exact | near2 | repaired)
      if [ "$MISSING" != 0 ] || [ "$EXTRA" != 0 ]; then
        fail "$name: the drawing differs from the picture (kept as $name.png)"
        tail -n +2 <<<"$COMPARED"
      fi
      ;;
    inexact) [ $((MISSING + EXTRA)) -gt 0 ] || fail "$name: exact, though it should not be" ;;
  esac
  if [ "$check" = repaired ]; then
    [ "$(summary_figure 'chords sent again')" -gt 0 ] 2>/dev/null ||
      fail "$name: no chord sent again ('$DRAW_SUMMARY'), yet the target drops strokes"
  fi
}

# run_cases: the table on standard input (blank lines and lines from # on are left out).
run_cases() {
  local line
  while IFS= read -r line; do
    line=${line%%#*}
    [ -n "${line// /}" ] || continue
    # shellcheck disable=SC2086  # the line's words are the case's arguments
    run_case $line </dev/null
  done
}

# stop_case NAME PAGE KEY: a --hotkey run of the built-in picture, started with the hotkey at
# the pointer and stopped with KEY ("hotkey": the run's own) once some of it is drawn:
# quenlo-cli draw ends with status 1, no mouse button stays down, and the drawing stops
# growing, part-done.
stop_case() {
  local name=$1 page=$2 key=$3
  [ "$page" = - ] && page=
  target_start "$TARGET" $page || { fail "$name: $TARGET did not come up ready"; return; }
  target_points --builtin || { fail "$name: no points"; return; }
  local before=$TARGETS_WORK/$name-before.png out=$TARGETS_WORK/$name.out
  x_screen capture "$DRAW_X" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$before"
  xdotool mousemove "$DRAW_X" "$DRAW_Y"
  "$QUENLO_CLI" draw --builtin --hotkey >"$out" 2>&1 </dev/null &
  local pid=$!
  # The run names its hotkey (F5 unless another program holds it) once it listens for it. A
  # press before that goes to the target, so it is pressed again until the drawing grows.
  local try started= hotkey=F5
  for try in 1 2 3 4 5; do
    targets_wait 5 hotkey_listening "$pid" "$out"
    hotkey=$(sed -n 's/.* and press \([^ ]*\)$/\1/p' "$out" | head -n 1)
    xdotool key "${hotkey:-F5}"
    if targets_wait 5 drawn_more_than 0 "$before"; then started=1; break; fi
  done
  if [ -z "$started" ]; then
    fail "$name: F5 started no drawing"
    kill "$pid" 2>/dev/null
    wait "$pid"
    return
  fi
  targets_wait 60 drawn_more_than 300 "$before" || fail "$name: the drawing did not grow"
  [ "$key" = hotkey ] && key=${hotkey:-F5}
  xdotool key "$key"
  stopped_run "$name" "$pid" "$out" "$key"
  local buttons
  buttons=$(x_screen buttons)
  [ "$buttons" = none ] || fail "$name: mouse button $buttons still down after the stop"
  stopped_part_done "$name" "$before"
}

# stopped_run NAME PID OUT STOP: the run PID, told to stop by STOP, ends with status 1
# within 20 s (else it is ended).
stopped_run() {
  local name=$1 pid=$2 out=$3 stop=$4 status=running
  if targets_wait 20 eval '! kill -0 $pid 2>/dev/null'; then
    wait "$pid"
    status=$?
  else
    kill "$pid" 2>/dev/null
    wait "$pid"
  fi
  note "$name: status $status; $(tail -n 1 "$out")"
  [ "$status" = 1 ] || fail "$name: quenlo-cli draw ended with status $status after $stop, expected 1"
}

# stopped_part_done NAME BEFORE.png: after a stop the drawing stops growing, part-done.
stopped_part_done() {
  local name=$1 before=$2
  targets_wait 10 target_area_still "$before" || fail "$name: the drawing kept changing"
  local stopped_at later
  stopped_at=$(drawing_changed "$before")
  sleep 1  # a second's look: the drawing must not grow any more
  later=$(drawing_changed "$before")
  note "$name: $stopped_at of $POINTS_N pixels drawn at the stop, $later a second later"
  [ "$later" = "$stopped_at" ] || fail "$name: the drawing grew after the stop ($stopped_at, then $later)"
  [ "$stopped_at" -lt "$POINTS_N" ] || fail "$name: the whole picture was drawn; no stop mid-run"
}

# The run says that it waits for its hotkey.
hotkey_listening() { kill -0 "$1" 2>/dev/null && grep -q ' and press ' "$2"; }

drawn_more_than() {
  [ "$(drawing_changed "$2")" -gt "$1" ]
}

finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "all $TARGET cases passed"
  exit 0
}
