#!/usr/bin/env bash
# Starts Quenlo.exe under Wine, dismisses the notice box with Enter, finds the main window by
# caption, closes it and checks that the program ends with exit code 0.
set -u
program=$1 probe=$2
source "$(dirname "$0")/../../tools/probe/captions_and_ids.sh"
wine "$program" &
pid=$!
stop() { kill $pid 2>/dev/null; exit 1; }
if ! timeout 90 wine "$probe" wait "$BOX" 60 >/dev/null; then
  echo "notice box did not appear"; stop
fi
for _ in 1 2 3 4 5; do
  # The key goes to the X window with the focus: give it to the box's window first.
  box=$(xdotool search --name "^$BOX\$" 2>/dev/null | tail -n 1)
  [ -n "$box" ] && timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null
  xdotool key Return
  timeout 20 wine "$probe" gone "$BOX" 3 >/dev/null && break
done
if ! timeout 60 wine "$probe" close "$MAIN" 30; then
  echo "main window did not appear"; stop
fi
for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "Quenlo.exe did not end"; stop; fi
wait $pid; code=$?
echo "exit code $code"
[ "$code" = 0 ]
