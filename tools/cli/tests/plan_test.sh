#!/usr/bin/env bash
# quenlo-cli plan on real pictures made here with ImageMagick: both planner engines must print
# the same run; the run's lines must agree with each other and with the picture's points.
#   plan_test.sh QUENLO_CLI WORK_DIR
set -uo pipefail
# shellcheck source=script_checks.sh
source "$(dirname "$0")/script_checks.sh" "$1" "$2"

# A line drawing and ImageMagick's wizard at 200 pixels (about 9 000 points).
make_line_drawing drawing.png || exit 1
"$convert" wizard: -resize 200x wizard.png || exit 1

# The run's own bookkeeping: it starts with "run 0 0 0"; every stroke is a begin, its points
# and an end whose count is 1 + its points; the last line totals strokes and counts.
check_run() {
  awk -v name="$1" '
    function bad(what) { printf "FAIL: %s: line %d: %s\n", name, NR, what; failed = 1; exit }
    NR == 1 { if ($0 != "run 0 0 0") bad("first line " $0); next }
    $1 == "begin" { if (open) bad("begin inside a stroke"); open = 1; strokes++
                    if ($4 != strokes) bad("stroke number " $4); count = 1; next }
    $1 == "point" { if (!open) bad("point outside a stroke"); count++; next }
    $1 == "end" { if (!open || $4 != count) bad("end count " $4 " for " count); open = 0
                  total += count; next }
    $1 == "run" && $2 == 1 { last = NR; if ($3 != strokes || $4 != total) bad("totals " $0); next }
    { bad("unexpected " $0) }
    END { if (!failed && last != NR) { printf "FAIL: %s: no final run line\n", name; failed = 1 }
          exit failed }' "$2" || failures=$((failures + 1))
}

settings=(
  ""
  "--order 0 --straight 0"
  "--order 1 --connect 2 --straight 1"
  "--order 3 --nearest 10 --straight 0"
  "--order 2 --connect 3 --nearest 60"
  "--order -1 --connect 0"
  "--order 3 --connect 2 --nearest 0 --straight 1"
)
for picture in drawing.png wizard.png "wizard.png --scan rows thin"; do
  for setting in "${settings[@]}"; do
    name="$picture $setting"
    # shellcheck disable=SC2086  # the words of a setting are separate arguments
    "$cli" plan $picture $setting --engine fast > fast.txt || fail "$name: fast exit status"
    # shellcheck disable=SC2086
    "$cli" plan $picture $setting --engine reference > reference.txt ||
      fail "$name: reference exit status"
    cmp -s fast.txt reference.txt || fail "$name: the engines differ ($(wc -l < fast.txt) lines)"
    check_run "$name" fast.txt
  done
done

# With straight lines off every point of the picture is drawn exactly once.
"$cli" process wizard.png | tail -n +2 | sort > points.txt
"$cli" plan wizard.png --straight 0 | awk '$1 == "begin" || $1 == "point" {print $2, $3}' |
  sort > drawn.txt
cmp -s points.txt drawn.txt || fail "straight lines off: the drawn points are not the picture's"
[ "$(wc -l < points.txt)" -gt 5000 ] || fail "wizard: only $(wc -l < points.txt) points"
# With straight lines on, fewer are reported, and all of them are the picture's.
"$cli" plan wizard.png | awk '$1 == "begin" || $1 == "point" {print $2, $3}' | sort > straight.txt
[ "$(wc -l < straight.txt)" -lt "$(wc -l < drawn.txt)" ] || fail "straight lines report no fewer"
[ -z "$(comm -13 points.txt straight.txt)" ] || fail "straight lines report a point not in the picture"

# Fast strokes: a stroke per chord, along 0°, 45°, 90° or 135°, whose pixels are together
# exactly the picture's points; --stats adds their count.
"$cli" plan wizard.png --fast-strokes --tolerance 1 > chords.txt || fail "fast strokes: exit status"
check_run "fast strokes" chords.txt
awk '$1 == "begin" { x = $2; y = $3 }
     $1 == "end" { dx = $2 - x; dy = $3 - y; ax = dx < 0 ? -dx : dx; ay = dy < 0 ? -dy : dy
                   if (dx != 0 && dy != 0 && ax != ay) print "slanted", x, y, $2, $3
                   n = ax > ay ? ax : ay; sx = dx > 0 ? 1 : dx < 0 ? -1 : 0
                   sy = dy > 0 ? 1 : dy < 0 ? -1 : 0
                   for (i = 0; i <= n; i++) print x + i * sx, y + i * sy }' chords.txt |
  sort -u > chord_pixels.txt
cmp -s points.txt chord_pixels.txt || fail "fast strokes: the chords' pixels are not the picture's"
expect_eq "fast strokes stats" "$("$cli" plan wizard.png --fast-strokes --stats | grep '^chords ')" \
  "chords $(grep -c '^begin ' chords.txt)"

# The defaults are the main window's initial settings.
"$cli" plan drawing.png > defaults.txt
"$cli" plan drawing.png --connect=1 --order 2 --nearest 40 --straight 1 --engine=fast > explicit.txt
cmp -s defaults.txt explicit.txt || fail "defaults differ from connect 1, order 2, nearest 40, straight 1"

# --stats: the totals of the printed run, and a planning time.
"$cli" plan wizard.png --order 0 > run.txt
"$cli" plan wizard.png --order 0 --stats --engine reference > stats.txt
read -r _ strokes points < <(tail -n 1 run.txt | cut -d' ' -f2-)
expect_eq "stats strokes" "$(grep '^strokes ' stats.txt)" "strokes $strokes"
expect_eq "stats points" "$(grep '^points reported ' stats.txt)" "points reported $points"
expect_eq "stats point calls" "$(grep '^point calls ' stats.txt)" \
  "point calls $(grep -c '^point ' run.txt)"
expect_eq "stats list size" "$(grep '^points in list ' stats.txt)" \
  "points in list $(wc -l < points.txt)"
grep -Eq '^planning ms [0-9]+\.[0-9]{3}$' stats.txt || fail "stats: no planning time"

# An empty picture plans an empty run; a broken one is no command-line error.
"$convert" -size 20x20 xc:white white.png
expect_eq "white picture" "$("$cli" plan white.png | tr '\n' '|')" "run 0 0 0|run 1 0 0|"
: > empty.png
expect_eq "empty file" "$("$cli" plan empty.png | tr '\n' '|')" "run 0 0 0|run 1 0 0|"

# Command-line errors: usage on standard error, nothing on standard output, status 2.
expect_usage_errors "usage: quenlo-cli plan" <<'CASES'
plan
plan drawing.png --straight 2
plan drawing.png --fast-strokes --tolerance 2
plan drawing.png --engine slow
plan drawing.png --order x
plan drawing.png --connect
plan drawing.png --nearest=
plan drawing.png --stats=1
plan drawing.png --colour red
plan drawing.png --threshold 1e3
CASES

finish "quenlo-cli plan"
