#!/usr/bin/env bash
# quenlo-cli draw through the wlroots route (a virtual pointer, screen reads by wlr-screencopy)
# into Chromium and a GTK 3 canvas running as native Wayland clients of a headless sway
# (tools/targets/sway.sh):
#   sway_test.sh chromium QUENLO-CLI
# Every case starts a fresh page, and every quenlo-cli run brings the seat's only pointer: the
# seat has none before it (no input devices), so each run needs the warm-up, and the unpaced
# case shows that the first stroke comes whole. Sway and grim are set up by scripts/setup.sh:
# without them the test fails rather than skips.
#
# What sway 1.7 does with a held button when the client of its virtual pointer goes away (tried
# here with a press held, the client killed with SIGKILL, then another virtual pointer moved
# over the page): the page draws nothing, the button is not left down. While that client lives,
# another pointer's moves draw (the seat counts the button as held).
DRAW_CASES_WAYLAND=1
source "$(dirname "$0")/draw_cases.sh"
# shellcheck source=../sway.sh
source "$TESTS_DIR/../sway.sh"
sway_start || { echo "FAIL: headless sway did not come up"; exit 1; }

run_cases <<'CASES'
# name                   page       picture    check     draw options
lines-builtin            lines      builtin    exact
lines-fast-strokes       lines      line       exact     --fast-strokes
coalesced-builtin        coalesced  builtin    exact
coalesced-fast-strokes   coalesced  line       exact     --fast-strokes
# Nothing waits for the screen: a press or moves lost before the page has its pointer show.
warm-up-unpaced          coalesced  builtin    exact     --pacing none
CASES

# A GTK 3 canvas (gtk_canvas.py): with GTK's motion compression moves that queue up before a
# frame merge, and an unpaced run goes wrong; paced on the screen both kinds come out exact.
TARGET=gtk run_cases <<'CASES'
gtk-compressed-unpaced   compressed    builtin    inexact   --pacing none
gtk-compressed           compressed    builtin    exact
gtk-uncompressed         uncompressed  builtin    exact
CASES

# A burst of more than 20,000 moves with nothing waiting for the screen: the inputs' spacing on
# the wall clock keeps the page within sway's buffer for it, so it stays connected (sway drops a
# client that falls behind) and draws every move.
burst_case() {
  local name=burst
  TARGET_CANVAS_W=1200 TARGET_CANVAS_H=960 target_start chromium coalesced ||
    { fail "$name: chromium did not come up ready"; return; }
  DRAW_PICTURE_OPTIONS="--scale 180" target_draw "$name" "$LINE_DRAWING" --straight 0 \
    --pacing none --delay 0 || { fail "$name: no comparison ($COMPARED)"; return; }
  note "$name: $DRAW_SUMMARY; ${COMPARED%%$'\n'*}"
  [ "$DRAW_STATUS" = 0 ] || fail "$name: quenlo-cli draw ended with status $DRAW_STATUS"
  local moves
  moves=$(summary_figure moves)
  [ "${moves:-0}" -ge 20000 ] || fail "$name: only ${moves:-no} moves; the burst needs 20,000"
  target_page_ready coalesced || fail "$name: the page's window is gone: sway dropped it"
  kill -0 "$TARGET_PID" 2>/dev/null || fail "$name: chromium ended"
  [ "$MISSING" = 0 ] && [ "$EXTRA" = 0 ] || fail "$name: the drawing differs (kept as $name.png)"
}

# SIGINT in the middle of a run: quenlo-cli stops with status 1 and its summary, and the
# drawing stops growing, part-done (no button left down to go on drawing).
sigint_case() {
  local name=sigint
  target_start chromium lines || { fail "$name: chromium did not come up ready"; return; }
  target_points --builtin || { fail "$name: no points"; return; }
  local before=$TARGETS_WORK/$name-before.png out=$TARGETS_WORK/$name.out
  x_screen capture "$DRAW_X" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$before"
  "$QUENLO_CLI" draw --builtin --at "$DRAW_X,$DRAW_Y" >"$out" 2>&1 </dev/null &
  local pid=$!
  targets_wait 60 drawn_more_than 300 "$before" || fail "$name: the drawing did not grow"
  kill -INT "$pid"
  stopped_run "$name" "$pid" "$out" SIGINT
  grep -q '^drawn ' "$out" || fail "$name: no summary line after the stop"
  stopped_part_done "$name" "$before"
}

# routes_case: the route's choice and its refusals, each with its exit status and a message
# that says why (no drawing starts). The kde route refuses sway whether it is built in or not,
# and both of its refusals name the fake input it needs.
routes_case() {
  local status expected pattern options line
  while IFS='|' read -r expected pattern options; do
    [ -n "$expected" ] || continue
    # shellcheck disable=SC2086  # the options are words
    line=$("$QUENLO_CLI" draw --builtin $options 2>&1 </dev/null)
    status=$?
    [ "$status" = "$expected" ] || fail "routes: draw $options ended with status $status, expected $expected"
    grep -q -- "$pattern" <<<"$line" || fail "routes: draw $options did not say '$pattern': $(head -n 1 <<<"$line")"
  done <<'ROUTES'
1|fake input|--at 10,10 --backend kde
1|not built in this version|--at 10,10 --backend portal
2|on Wayland (the wlroots route) give --at X,Y|--hotkey
2|--backend takes auto, x11, wlroots, kde or portal|--at 10,10 --backend gnome
ROUTES
  line=$(WAYLAND_DISPLAY=$SWAY_RUNTIME/no-such-socket "$QUENLO_CLI" draw --builtin --at 10,10 --backend wlroots 2>&1)
  status=$?
  [ "$status" = 1 ] || fail "routes: no compositor gave status $status, expected 1"
  grep -q 'sway, river, labwc, wayfire, Hyprland' <<<"$line" ||
    fail "routes: no compositor, and the message does not name the desktops served: $line"
}

routes_case
burst_case
sigint_case
finish
