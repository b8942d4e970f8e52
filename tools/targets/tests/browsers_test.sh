#!/usr/bin/env bash
# quenlo-cli draw into browser pages (tools/testpages) in Chromium or Firefox ESR: real windows
# under Xvfb, as a user's browser shows them. The pages draw exactly what they are sent, except
# signature_pad, which smooths its strokes (2 pixels allowed), and dropping.html, which drops
# every third stroke (fast strokes must mend it). A browser hands a page at most one mouse move
# a frame: without waiting for the screen (--pacing none) moves merge and the drawing goes
# wrong. A --hotkey run stops at F5 or Esc.
#   browsers_test.sh chromium|firefox QUENLO-CLI
source "$(dirname "$0")/draw_cases.sh"

case $TARGET in
  chromium)
    run_cases <<'CASES'
# name                   page       picture check     draw options (by default straight lines on)
lines-builtin            lines      builtin exact
lines-line-drawing       lines      line    exact
lines-curves             lines      builtin exact     --straight 0
lines-fast-strokes       lines      line    exact     --fast-strokes
lines-unpaced            lines      builtin inexact   --pacing none
coalesced-builtin        coalesced  builtin exact
coalesced-fast-strokes   coalesced  line    exact     --fast-strokes
signature-builtin        signature  builtin near2
dropping-fast-strokes    dropping   builtin repaired  --fast-strokes
CASES
    stop_case stop-f5 lines F5
    stop_case stop-esc lines Escape
    ;;
  firefox)
    run_cases <<'CASES'
lines-builtin            lines      builtin exact
lines-line-drawing       lines      line    exact
lines-fast-strokes       lines      builtin exact     --fast-strokes
CASES
    ;;
  *) skip "no browser '$TARGET'" ;;
esac
finish
