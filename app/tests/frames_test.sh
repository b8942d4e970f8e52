#!/usr/bin/env bash
# Drawing runs into a frame-bound canvas (the practice canvas with --frames paints mouse moves
# once a frame, as a browser page does), paced on the screen: the built-in picture and the line
# drawing come out exactly as their points, with the planner (the default settings) and with
# fast strokes, chosen as a user does in the preview's right-button menu ("快速笔画"), their
# log line saying that no chord was left incomplete.
source "$(dirname "$0")/e2e_common.sh"
QUENLO_E2E_SKETCH_ARGS=--frames

count=$(builtin_points)
note "built-in picture: $count points"
start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
draw_once "built-in picture, planner" builtin-planner
expect_fast_strokes "built-in picture, planner" no
tick_in_preview_menu 快速笔画
draw_once "built-in picture, fast strokes" builtin-fast
expect_fast_strokes "built-in picture, fast strokes" yes
closing_quenlo

count=$(picture_points "$LINE_DRAWING")
note "line drawing: $count points"
# The choice was remembered.
KEEP_SETTINGS=1 start_quenlo "$(windows_path "$LINE_DRAWING")"
wait_for 30 log_has "该图有${count}个黑点" || fail "the line drawing did not load"
draw_once "line drawing, fast strokes" line-fast 640 500
expect_fast_strokes "line drawing, fast strokes" yes
tick_in_preview_menu 快速笔画
draw_once "line drawing, planner" line-planner 640 500
expect_fast_strokes "line drawing, planner" no
closing_quenlo
echo "PASS"
