#!/usr/bin/env bash
# The main job on Linux without a user: quenlo-cli draw puts the built-in picture into mtpaint
# on an X display, and a screenshot of mtpaint's window is saved. scripts/run.sh starts it
# under scripts/headless.sh when there is no display.
#
#   draw_demo_linux.sh QUENLO-CLI OUT_DIR
#
# Prints the draw command's last line, the comparison of the screen with the picture's points
# and the screenshot's path (OUT_DIR/quenlo-linux-mtpaint.png). Exit 1 when a step does not happen.
set -uo pipefail
export QUENLO_CLI=$(realpath "$1")
out=$2
mkdir -p "$out"
out=$(cd "$out" && pwd)
TARGETS_WORK=$(mktemp -d)
export TARGETS_WORK
source "$(dirname "$0")/targets.sh"
trap 'targets_cleanup; rm -rf "$TARGETS_WORK"' EXIT
fail() { echo "draw_demo_linux: $*" >&2; exit 1; }

target_start mtpaint || fail "mtpaint did not come up ready"
target_draw demo --builtin || fail "the drawing could not be compared"
[ "$DRAW_STATUS" = 0 ] || fail "the drawing did not end well: $(tail -n 3 "$TARGETS_WORK/demo.out")"
shot=$out/quenlo-linux-mtpaint.png
import -window root -crop "$((TARGET_CANVAS_W + 460))x$((TARGET_CANVAS_H + 160))+0+0" +repage \
  "$shot" || fail "no screenshot"
echo "$DRAW_SUMMARY"
echo "compared with the picture: $COMPARED"
echo "$shot"
