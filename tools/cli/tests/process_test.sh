#!/usr/bin/env bash
# quenlo-cli process on real picture files made here with ImageMagick (JPEG, PNG, GIF, BMP),
# on broken ones, and with wrong command lines.
#   process_test.sh QUENLO_CLI WORK_DIR
set -uo pipefail
# shellcheck source=script_checks.sh
source "$(dirname "$0")/script_checks.sh" "$1" "$2"

# A line drawing, 201 x 157, in the four formats. PNG, GIF and BMP keep its pixels exactly.
make_line_drawing drawing.png || exit 1
for format in gif bmp jpg; do "$convert" drawing.png "drawing.$format" || exit 1; done
"$convert" drawing.png -type TrueColor BMP3:drawing24.bmp || exit 1

# First line "W H N", then exactly N lines "x y" inside the picture.
check_output() {
  local name=$1 file=$2 width=$3 height=$4
  read -r w h n < <(head -n 1 "$file")
  expect_eq "$name size" "$w $h" "$width $height"
  expect_eq "$name point lines" "$(($(wc -l < "$file") - 1))" "$n"
  awk -v w="$w" -v h="$h" 'NR > 1 && !($1 >= 0 && $1 < w && $2 >= 0 && $2 < h && NF == 2) {bad = 1}
       END {exit bad}' "$file" || fail "$name: a point outside the picture"
  [ "${n:-0}" -gt 100 ] || fail "$name: only ${n:-0} points"
}

for format in png gif bmp jpg; do
  "$cli" process "drawing.$format" > "out.$format.txt" || fail "$format: exit status $?"
  check_output "$format" "out.$format.txt" 201 157
done
cmp -s out.png.txt out.gif.txt || fail "GIF gives other points than PNG"
cmp -s out.png.txt out.bmp.txt || fail "BMP gives other points than PNG"
"$cli" process drawing24.bmp > out.bmp24.txt
cmp -s out.png.txt out.bmp24.txt || fail "24-bit BMP gives other points than PNG"
jpeg_points=$(head -n 1 out.jpg.txt | cut -d' ' -f3)
png_points=$(head -n 1 out.png.txt | cut -d' ' -f3)
[ $((jpeg_points * 10)) -gt $((png_points * 9)) ] && [ $((jpeg_points * 10)) -lt $((png_points * 11)) ] ||
  fail "JPEG gives $jpeg_points points, PNG $png_points"

# Column order by default, row order on request: the same points, sorted differently.
"$cli" process drawing.png --scan rows > rows.txt
expect_eq "row order sorted" "$(tail -n +2 rows.txt | sort -s -n -k2,2 -k1,1 | md5sum)" \
  "$(tail -n +2 rows.txt | md5sum)"
expect_eq "column order sorted" "$(tail -n +2 out.png.txt | sort -s -n -k1,1 -k2,2 | md5sum)" \
  "$(tail -n +2 out.png.txt | md5sum)"
expect_eq "same points in both orders" "$(tail -n +2 rows.txt | sort | md5sum)" \
  "$(tail -n +2 out.png.txt | sort | md5sum)"

# The threshold and the strength reach the steps: threshold -1 leaves nothing black.
expect_eq "threshold -1" "$("$cli" process drawing.png --threshold -1 | head -n 1)" "201 157 0"
expect_eq "strength 8" "$("$cli" process drawing.png --strength 8 | head -n 1)" "201 157 0"

# --out writes the canvas picture; loading it again gives the same points. Thinning is
# stable: thinning its own output changes nothing.
"$cli" process drawing.png --scan rows thin --out thin.bmp > thin.txt || fail "thin: exit status"
[ "$(identify -format '%w %h' thin.bmp 2>/dev/null)" = "201 157" ] || fail "--out: not a 201x157 BMP"
"$cli" process thin.bmp --scan rows > thin-reloaded.txt
cmp -s thin.txt thin-reloaded.txt || fail "reloading the thinned picture changes the points"
"$cli" process thin.bmp --scan rows thin > thin-twice.txt
cmp -s thin.txt thin-twice.txt || fail "thinning a thinned picture changes it"
[ "$(head -n 1 thin.txt | cut -d' ' -f3)" -lt "$png_points" ] || fail "thinning removed nothing"

# Inversion collects the former white pixels: all 201 x 157 pixels are one or the other.
inverted=$("$cli" process drawing.png --strength -1 invert | head -n 1 | cut -d' ' -f3)
expect_eq "invert" "$((inverted + png_points))" "$((201 * 157))"

# Steps run in the order given: bw after invert re-converts the inverted picture.
"$cli" process drawing.png invert bw > invert-bw.txt
expect_eq "invert then bw" "$(head -n 1 invert-bw.txt)" "201 157 $inverted"

# A drawing size: the canvas takes the new size, and the points stay inside it. Halving keeps
# the one-pixel lines (about a quarter of the points, not far fewer).
read -r w h n < <("$cli" process drawing.png --fit 100x100 | head -n 1)
expect_eq "fit 100x100" "$w $h" "100 78"
"$cli" process drawing.png --scale 50 > half.txt
check_output "scale 50" half.txt 101 79
half_points=$(head -n 1 half.txt | cut -d' ' -f3)
[ $((half_points * 5)) -gt "$png_points" ] || fail "halving kept $half_points of $png_points points"
read -r w h n < <("$cli" process --builtin --scale 200 | head -n 1)
expect_eq "builtin at 200%" "$w $h" "260 298"

# A drawing size at which the picture would be over the pixel limit is refused with status 2
# and a message that names the limit, rather than an empty canvas.
"$convert" -size 1000x1000 xc:white big.png || exit 1
for args in "--builtin --fit 10000x10000" "big.png --scale 1000"; do
  # shellcheck disable=SC2086  # the words of $args are the arguments
  out=$("$cli" process $args 2> too-large.err)
  expect_eq "$args status" "$?" 2
  expect_eq "$args output" "$out" ""
  grep -q "more than the limit of 67108864 (8192 x 8192)" too-large.err ||
    fail "$args: no limit named: $(cat too-large.err)"
done

# The built-in picture, on the 288 x 288 canvas as at start-up.
read -r w h n < <("$cli" process --builtin | head -n 1)
expect_eq "builtin canvas" "$w $h" "288 288"
[ "$n" -gt 1000 ] || fail "builtin: only $n points"

# Broken pictures are no command-line error: they give what picture loading gives.
: > empty.png
head -c 300 drawing.png > truncated.png
head -c 5000 /dev/urandom > noise.jpg
printf 'BM\377\377\377\377' > header-only.bmp
mkdir -p folder.png
for broken in empty.png truncated.png noise.jpg header-only.bmp missing.gif folder.png; do
  out=$("$cli" process "$broken" bw thin invert 2> "$broken.err")
  status=$?
  expect_eq "$broken status" "$status" 0
  expect_eq "$broken output" "$out" "0 0 0"
done

# Command-line errors: usage on standard error, nothing on standard output, status 2.
expect_usage_errors "usage: quenlo-cli" <<'CASES'
process
process drawing.png --colour red
process drawing.png --threshold
process drawing.png --threshold 1e3
process drawing.png --strength twelve
process drawing.png --scan diagonal
process drawing.png sharpen
process drawing.png other.png
process --builtin drawing.png
process drawing.png --fit 0x100
process drawing.png --fit 100
process drawing.png --scale 0
process drawing.png --scale 50 --fit 10x10
paint drawing.png

CASES

finish "quenlo-cli process"
