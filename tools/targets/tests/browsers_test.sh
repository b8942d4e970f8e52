#!/usr/bin/env bash
# quenlo-cli draw into browser pages (tools/testpages) in Chromium or Firefox ESR: real windows
# under Xvfb, as a user's browser shows them. The pages draw exactly what they are sent, except
# signature_pad, which smooths its strokes (2 pixels allowed), and dropping.html, which drops
# every third stroke (fast strokes must mend it). A browser hands a page at most one mouse move
# a frame: without waiting for the screen (--pacing none) moves merge and the drawing goes
# wrong. A --hotkey run stops at its hotkey (F5) or Esc.
#   browsers_test.sh chromium|firefox QUENLO-CLI
source "$(dirname "$0")/draw_cases.sh"

case $TARGET in
  chromium)
    # The line drawing's default run takes two minutes in a browser (three in Firefox): the
    # paint programs draw it paced, Chromium as fast strokes. signature_pad bends long straight chords by up to 3 pixels at sharp turns
    # and paints a move only once the next one comes: its case draws the built-in picture at
    # 60 % as fast strokes (short chords, each a stroke of its own), within 2 pixels.
    run_cases <<'CASES'
# name                   page       picture    check     draw options (by default straight lines on)
lines-builtin            lines      builtin    exact
lines-curves             lines      builtin    exact     --straight 0
lines-fast-strokes       lines      line       exact     --fast-strokes
lines-unpaced            lines      builtin    inexact   --pacing none
coalesced-builtin        coalesced  builtin    exact
signature-fast-strokes   signature  builtin@60 near2     --fast-strokes
dropping-fast-strokes    dropping   builtin    repaired  --fast-strokes
CASES
    stop_case stop-hotkey lines hotkey
    stop_case stop-esc lines Escape
    ;;
  firefox)
    run_cases <<'CASES'
lines-builtin            lines      builtin exact
lines-fast-strokes       lines      builtin exact     --fast-strokes
CASES
    ;;
  *) skip "no browser '$TARGET'" ;;
esac
finish
