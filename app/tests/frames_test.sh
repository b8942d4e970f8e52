#!/usr/bin/env bash
# Drawing runs into a frame-bound canvas (the practice canvas with --frames paints mouse moves
# once a frame, as a browser page does), paced on the screen: the built-in picture and the line
# drawing come out exactly as their points, with the planner (the default settings) and with
# fast strokes, chosen as a user does in the preview's right-button menu ("快速笔画"). The run's
# log ends with the fast strokes' line, nothing left incomplete.
source "$(dirname "$0")/e2e_common.sh"
source "$TESTS_DIR/fast_strokes_common.sh"

QUENLO_E2E_SKETCH_ARGS=--frames

count=$(builtin_points)
note "built-in picture: $count points"
start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
draw_once "built-in picture, planner" builtin-planner
choose_in_menu 快速笔画 1
draw_once "built-in picture, fast strokes" builtin-fast
expect_fast_strokes_line "built-in picture"
closing_quenlo

count=$(picture_points "$LINE_DRAWING")
note "line drawing: $count points"
start_quenlo "$(windows_path "$LINE_DRAWING")"
wait_for 30 log_has "该图有${count}个黑点" || fail "the line drawing did not load"
choose_in_menu 快速笔画 1
draw_once "line drawing, fast strokes" line-fast 640 500
expect_fast_strokes_line "line drawing"
choose_in_menu 快速笔画 0
draw_once "line drawing, planner" line-planner 640 500
closing_quenlo
echo "PASS"
