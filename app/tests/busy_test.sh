#!/usr/bin/env bash
# Nothing starts on top of a busy picture or a run in progress:
#   - F5 during a long 细化 starts no run on the emptied point list: the log box says why, and
#     the estimate never reads "约0秒" meanwhile (a setting changed during the thinning asks for
#     one); after the thinning the status counts the thinned picture;
#   - during a run the picture buttons are disabled, and a click on "画像を読み込む" or "细化"
#     (as the keyboard would reach them) opens no file dialog and starts no thinning; the
#     stop key still stops the run;
#   - closing the main window during a long 细化 ends the program within seconds.
source "$(dirname "$0")/e2e_common.sh"
ILLUSTRATION=$(control_id kIllustration) THIN_BUTTON=$(control_id kThinButton)
CONNECT_BOX=$(control_id kConnectOffsetBox)
note_text() { probe text "$MAIN" $ILLUSTRATION; }

photo=$WORK/photo.png
convert -size 1600x1200 -seed 7 plasma:fractal -blur 0x2 "$photo" || fail "no test picture"
start_with_picture "$photo"
wait_for 60 eval 'note_text | grep -q "^预计用时 约[0-9]"' || fail "no estimate: '$(note_text)'"

note "F5 during 细化"
probe click "$MAIN" $THIN_BUTTON || fail "no thinning button"
probe wait "细化中" 30 >/dev/null || fail "no thinning in the caption"
probe set-text "$MAIN" $CONNECT_BOX 2 || fail "connect box not set"
focus_x_window "$(probe wait "细化中" 1)"
xdotool key F5
wait_for 10 log_has "现在不能作画" || fail "F5 during the thinning was not refused visibly"
thinning() { probe wait "细化中" 0 >/dev/null; }
zero_estimate=
while thinning; do
  note_text | grep -q "约0秒" && zero_estimate=$(note_text)
  log_has "共画点数" && fail "F5 during the thinning started a run"
  sleep 0.2
done
[ -z "$zero_estimate" ] || fail "estimate during the thinning: '$zero_estimate'"
wait_for 10 log_has "该图有" || fail "no status after the thinning"
log_has "共画点数" && fail "a run was drawn after the thinning"
thinned=$(probe text "$MAIN" $LOG_BOX | sed -n 's/^该图有\([0-9]*\)个黑点$/\1/p')
note "thinned: $thinned points"
[ "${thinned:-0}" -gt 0 ] || fail "the thinned picture has no points"

note "picture operations during a run"
probe set-text "$MAIN" $CONNECT_BOX 1 || fail "connect box not set"
probe set-text "$MAIN" $DELAY_BOX 20000 || fail "delay box not set"
ready_to_draw 300 300
xdotool key F5
wait_for 20 log_has "1:(" || fail "F5 started no run"
for id in $LOAD_BUTTON $THIN_BUTTON; do
  probe controls "$MAIN" | grep -q "^$id	.*	disabled	" || fail "button $id is enabled during the run"
done
probe click "$MAIN" $LOAD_BUTTON >/dev/null
probe click "$MAIN" $THIN_BUTTON >/dev/null
file_dialog() { xdotool search --onlyvisible --name '^(Open|打开)$' >/dev/null 2>&1; }
if wait_for 3 file_dialog; then fail "a file dialog opened during the run"; fi
if thinning; then fail "a thinning started during the run"; fi
xdotool key F5
wait_for 30 log_has "共画点数" || fail "the stop key did not stop the run"
release_pointer
close_sketchpad
for id in $LOAD_BUTTON $THIN_BUTTON; do
  probe controls "$MAIN" | grep -q "^$id	.*	enabled	" || fail "button $id stays disabled after the run"
done
presses_paired "run"
close_quenlo

note "closing the main window during a long 细化"
large=$WORK/large.png
convert -size 3200x2400 -seed 7 plasma:fractal -blur 0x2 "$large" || fail "no large picture"
start_with_picture "$large"
probe click "$MAIN" $THIN_BUTTON || fail "no thinning button"
probe wait "细化中" 30 >/dev/null || fail "no thinning in the caption"
probe close "细化中" 5 >/dev/null || fail "main window not found"
wait_exit "$QUENLO_PID" 5
[ "$EXIT_CODE" = 0 ] ||
  fail "Quenlo.exe did not end within 5 s of closing during the thinning ($EXIT_CODE)"
echo "PASS"
