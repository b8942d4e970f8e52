#!/usr/bin/env bash
# quenlo-cli.exe process under Wine: the built-in picture, a picture whose file name is
# Chinese (wide paths), a broken picture and a wrong command line.
#   process_win_test.sh QUENLO_CLI_EXE WORK_DIR
set -uo pipefail
cli=$(realpath "$1")
work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

run() { wine "$cli" "$@" 2> wine.err | tr -d '\r'; return "${PIPESTATUS[0]}"; }

run process --builtin > builtin.txt || fail "builtin: exit status"
read -r w h n < builtin.txt
[ "$w $h" = "288 288" ] || fail "builtin: canvas $w x $h"
[ "${n:-0}" -gt 1000 ] && [ "$(($(wc -l < builtin.txt) - 1))" = "$n" ] || fail "builtin: $n points"

/usr/bin/convert -size 64x48 xc:white -fill black -draw "rectangle 10,10 40,30" "图画.png"
out=$(run process "图画.png" | head -n 1)
[ "$out" = "64 48 651" ] || fail "wide file name: got '$out'"

printf 'GIF89a' > broken.gif
out=$(run process broken.gif bw thin)
[ "$out" = "0 0 0" ] || fail "broken picture: got '$out'"

run process --builtin --scan sideways > /dev/null
[ "$?" = 2 ] || fail "wrong command line: exit status not 2"

[ "$failures" = 0 ] && echo "all quenlo-cli.exe checks passed"
[ "$failures" = 0 ]
