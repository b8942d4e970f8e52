#!/usr/bin/env bash
# Benchmark under Wine (not a test): a large drawing size chosen for a small photograph. A
# 600 x 394 picture is loaded, and "绘画尺寸…" fits it within 10000 x 10000 (10000 x 6567, tens
# of millions of black points). Prints the time from the dialog's OK until the window answers
# again with the new picture loaded: its status counts the new points (or a message box says
# the list is too long to draw) and, 2 s later (past the estimate's start), it still answers
# within a second. Gives up after LIMIT seconds (default 300) and says so.
# Usage: scripts/bench-large-picture.sh [BUILD_DIR] [LIMIT]   (default build/win32, 300)
set -euo pipefail
source "$(dirname "$0")/bench-wine.sh" "$@" -- Quenlo quenlo-probe quenlo-cli
limit=${bench_extra:-300}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

photo=$work/photo.jpg
convert -size 600x394 -seed 3 plasma:fractal -blur 0x1 "$photo"
photo_windows="Z:${photo//\//\\}"
read -r _ _ loaded < <(wine "$cli" process "$photo_windows" 2>/dev/null | head -n 1 | tr -d '\r')
echo "600 x 394 picture: $loaded black points at its own size"

bench_start_quenlo "$photo_windows"
probe wait-text "$MAIN" $LOG_BOX "该图有${loaded}个黑点" 60 >/dev/null
open_size_dialog_by_menu
probe click "$SIZE_DIALOG" $FIT_RADIO >/dev/null
probe set-text "$SIZE_DIALOG" $FIT_WIDTH 10000
probe set-text "$SIZE_DIALOG" $FIT_HEIGHT 10000
probe click "$SIZE_DIALOG" $OK_BUTTON >/dev/null
start=$(now_ms)

# answers: the main window's log box is read within a second.
answers() { [ -n "$(wine "$probe_exe" text "$MAIN" $LOG_BOX 1 2>/dev/null)" ]; }
loaded_anew() {
  probe text "$BOX" $MESSAGE_TEXT 0 2>/dev/null | grep -q "不能作画" && return 0
  probe text "$MAIN" $LOG_BOX 1 2>/dev/null | grep -q "该图有" &&
    ! probe text "$MAIN" $LOG_BOX 1 2>/dev/null | grep -q "该图有${loaded}个黑点"
}
outcome="did not answer within $limit s"
while [ $(($(now_ms) - start)) -lt $((limit * 1000)) ]; do
  if loaded_anew; then
    loaded_ms=$(($(now_ms) - start))
    message=$(probe text "$BOX" $MESSAGE_TEXT 0 2>/dev/null || true)
    [ -n "$message" ] && enter_on_box "$message"
    sleep 2
    until answers; do
      [ $(($(now_ms) - start)) -lt $((limit * 1000)) ] || break 2
    done
    outcome="answers again $(($(now_ms) - start - 2000)) ms after the OK (loaded after $loaded_ms ms)"
    [ -n "$message" ] && outcome="$outcome; message: ${message%%$'\n'*}"
    break
  fi
  sleep 0.2
done
echo "fit within 10000 x 10000: $outcome"
echo "status: $(probe text "$MAIN" $LOG_BOX 1 2>/dev/null | sed -n 's/^\(该图有[0-9]*个黑点\)$/\1/p')"
echo "estimate: $(probe text "$MAIN" "$(control_id kIllustration)" 1 2>/dev/null)"
