#!/usr/bin/env bash
# quenlo-cli draw into a paint program (mtpaint or KolourPaint) readied by tools/targets: its
# pencil or pen, black, one pixel wide, on a fresh white canvas. Every run must be exact. Fast
# strokes draw the built-in picture: KolourPaint drops chords of the line drawing by the
# thousand, and mending them takes minutes.
#   paint_programs_test.sh mtpaint|kolourpaint QUENLO-CLI
source "$(dirname "$0")/draw_cases.sh"

run_cases <<'CASES'
# name                page picture check  draw options (by default straight lines on)
builtin               -    builtin exact
line-drawing          -    line    exact
builtin-curves        -    builtin exact  --straight 0
builtin-fast-strokes  -    builtin exact  --fast-strokes
CASES
finish
