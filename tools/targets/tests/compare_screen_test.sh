#!/usr/bin/env bash
# compare_screen.py on captures made here (no display needed): exact drawings, missing and
# extra pixels, a tolerance, ink as a change from the capture before, ink as darkness without
# one, and captures that do not fit the picture.
#   compare_screen_test.sh WORK_DIR
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
work=$1
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Pictures 12 x 6: '.' white, '#' black, 'g' light grey, 'm' the marker's magenta.
/usr/bin/python3 - "$here" <<'PY' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
import x_screen
colours = {".": b"\xff\xff\xff", "#": b"\x00\x00\x00", "g": b"\xc0\xc0\xc0", "m": b"\xff\x00\xff"}
pictures = {
    "before": ["mm..........", "mm..........", "............", "............", "............", "............"],
    "exact":  ["mm..........", "mm.#........", "....#.......", ".....###....", "............", "............"],
    "shifted":["mm..........", "mm..#.......", ".....#......", "......###...", "............", "............"],
    "grey":   ["mm..........", "mm.g........", "....g.......", ".....ggg....", "............", "............"],
}
for name, rows in pictures.items():
    x_screen.write_png(name + ".png", 12, 6, b"".join(colours[c] for row in rows for c in row))
x_screen.write_png("small.png", 11, 6, b"\xff" * (11 * 6 * 3))
open("points.txt", "w").write("12 6 5\n3 1\n4 2\n5 3\n6 3\n7 3\n")
PY

# compare AFTER BEFORE [OPTIONS]: prints the figures "missing M extra E" and the exit status.
compare() {
  local after=$1 before=$2
  shift 2
  local out status
  out=$(/usr/bin/python3 "$here/compare_screen.py" 0 0 points.txt "$before" --after "$after" "$@" 2>&1)
  status=$?
  echo "$(sed -n '1s/.*missing \([0-9]*\), extra \([0-9]*\).*/missing \1 extra \2/p' <<<"$out") status $status"
}

while read -r after before options expected; do
  expected=${expected//_/ }
  # shellcheck disable=SC2086
  got=$(compare "$after.png" "$before" $options)
  [ "$got" = "$expected" ] || fail "$after against $before $options: expected '$expected', got '$got'"
done <<'CASES'
exact    before.png  --tolerance=0  missing_0_extra_0_status_0
shifted  before.png  --tolerance=0  missing_3_extra_3_status_1
shifted  before.png  --tolerance=1  missing_0_extra_0_status_0
grey     before.png  --tolerance=0  missing_0_extra_0_status_0
exact    -           --tolerance=0  missing_0_extra_0_status_0
grey     -           --tolerance=0  missing_5_extra_0_status_1
before   before.png  --tolerance=2  missing_5_extra_0_status_1
small    before.png  --tolerance=0  _status_2
CASES

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all compare_screen checks passed"
