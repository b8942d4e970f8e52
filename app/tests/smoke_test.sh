#!/usr/bin/env bash
# Starts Quenlo.exe under Wine, finds its main window by caption, closes it and checks that
# the program ends with exit code 0.
set -u
program=$1 probe=$2
wine "$program" &
pid=$!
if ! timeout 60 wine "$probe" close "Quenlo - 支持拖入图片" 50; then
  echo "main window did not appear"; kill $pid 2>/dev/null; exit 1
fi
for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "Quenlo.exe did not end"; kill $pid; exit 1; fi
wait $pid; code=$?
echo "exit code $code"
[ "$code" = 0 ]
