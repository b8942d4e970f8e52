#!/usr/bin/env bash
# End to end under Wine: pictures enter Quenlo.exe through the file dialog (the path typed as a
# user types it), through drops on the main window, one of its controls and the preview
# window (an XDND drop, as a file manager makes it), and through the command line. Each time
# the status text's count must equal what `quenlo-cli process` finds in the same file with
# the same settings (the main window's initial ones: threshold 150, strength 0, columns).
# "黑白" after a new threshold gives quenlo-cli's count at that threshold.
# Two files dropped at once, and broken files, keep the picture loaded before (its count and
# the preview's size) and show a message box that names the file and the problem. The
# preview of a picture wider than the screen stays on the screen.
#
#   picture_input_e2e.sh QUENLO.EXE QUENLO-PROBE.EXE QUENLO-CLI.EXE DROPFILES.PY WORK_DIR
#
# With QUENLO_PREVIEW_SCREENSHOT=FILE.png set, a screenshot of the preview window showing a
# loaded picture in the centred view is saved there.
set -u
program=$1 probe=$2 cli=$3 dropfiles=$4 work=$5
source "$(dirname "$0")/../../tools/probe/captions_and_ids.sh"

fail() { echo "FAIL: $*"; status=1; }
status=0
pid=

rm -rf "$work" && mkdir -p "$work/pictures" "$work/图片 夹"
# Line drawings of different sizes and formats, made fresh with ImageMagick.
convert -size 120x90 xc:white -fill none -stroke black -strokewidth 3 \
  -draw "circle 60,45 60,15" -draw "line 5,85 115,5" "$work/pictures/circle.png"
convert -size 200x150 xc:white -fill none -stroke black -strokewidth 2 \
  -draw "rectangle 20,20 180,130" -draw "ellipse 100,75 50,30 0,360" -quality 95 \
  "$work/图片 夹/猫.jpg"
convert -size 80x60 xc:white -stroke black -draw "line 0,0 79,59" -draw "line 0,59 79,0" \
  "$work/pictures/cross.gif"
convert -size 64x64 xc:white -fill black -draw "rectangle 10,10 30,50" BMP3:"$work/pictures/bar.bmp"
# A photograph-like picture wider than the screen.
convert -size 1600x1051 -seed 5 plasma:fractal -quality 85 "$work/pictures/wide.jpg"
# The program's own built-in cartoon, as a file.
cp "$(dirname "$0")/../../imaging/resources/builtin_picture.jpg" "$work/pictures/cartoon.jpg"
# Broken pictures.
head -c 150 "$work/pictures/circle.png" >"$work/pictures/truncated.png"
# A photograph cut short: libjpeg would fill its lower part in and only warn.
head -c 12000 "$work/pictures/wide.jpg" >"$work/pictures/truncated.jpg"
echo "this is text, not a JPEG" >"$work/pictures/text.jpg"
: >"$work/pictures/empty.png"
# A PNG whose header claims 60000 x 60000 pixels, with a correct header checksum.
/usr/bin/python3 - "$work/pictures/huge.png" <<'PY'
import struct, sys, zlib
header = struct.pack(">IIBBBBB", 60000, 60000, 8, 2, 0, 0, 0)
chunk = struct.pack(">I", len(header)) + b"IHDR" + header
chunk += struct.pack(">I", zlib.crc32(b"IHDR" + header) & 0xffffffff)
open(sys.argv[1], "wb").write(b"\x89PNG\r\n\x1a\n" + chunk)
PY

PROBE_EXE=$probe
source "$(dirname "$0")/../../tools/probe/drive.sh"  # forget_quenlo_settings; probe is ours
winpath() { winepath -w "$1" 2>/dev/null; }
probe() { timeout 90 wine "$probe" "$@" 2>/dev/null | tr -d '\r'; }

# What quenlo-cli finds in a file: its number of points.
expected_points() {
  timeout 60 wine "$cli" process "$(winpath "$1")" 2>/dev/null | tr -d '\r' | head -1 | cut -d' ' -f3
}

start_quenlo() {
  forget_quenlo_settings
  wine "$program" "$@" &
  pid=$!
  # The notice box of every start comes first; its OK (or closing it) lets start-up go on.
  probe close "$BOX" 60 >/dev/null || { fail "no notice box"; return 1; }
  probe wait-text "$MAIN" $LOG_BOX "个黑点" 60 >/dev/null || { fail "no status text"; return 1; }
}

stop_quenlo() {
  probe close "$MAIN" 10 >/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then fail "Quenlo.exe did not end"; kill "$pid"; fi
  wait "$pid"; local code=$?
  [ "$code" = 0 ] || fail "Quenlo.exe ended with exit code $code"
}

# Waits until the status text counts `count` points; reports the text otherwise.
expect_count() {
  local what=$1 count=$2
  if probe wait-text "$MAIN" $LOG_BOX "该图有${count}个黑点" 20 >/dev/null; then
    echo "ok: $what: $count points"
  else
    fail "$what: expected $count points, status text: $(probe text "$MAIN" $LOG_BOX | head -2 | tr '\n' ' ')"
  fi
  kill -0 "$pid" 2>/dev/null || fail "$what: Quenlo.exe is gone"
}

# expect_failure WHAT REASON FILE: a message box names FILE and REASON; it is closed.
expect_failure() {
  local what=$1 reason=$2 file=$3 text
  if ! probe wait "$BOX" 20 >/dev/null; then
    fail "$what: no message box"
    return
  fi
  text=$(probe text "$BOX" 65535 5)
  if [[ "$text" == *"$reason"* && "$text" == *"$(winpath "$file")"* ]]; then
    echo "ok: $what: message names the file and '$reason'"
  else
    fail "$what: message '$text'"
  fi
  probe close "$BOX" 10 >/dev/null
  probe gone "$BOX" 10 >/dev/null || fail "$what: the message box stayed"
}

# The main window's client area on the screen: X Y W H.
main_client() { probe where "$MAIN"; }

# How many of the program's X windows are shown (the popup menu is one of them while open).
visible_windows() { xdotool search --onlyvisible --classname 'quenlo.exe' 2>/dev/null | wc -l; }

drop_on_main() {  # at an offset into the main window's client area
  local dx=$1 dy=$2; shift 2
  read -r x y _ _ < <(main_client)
  /usr/bin/python3 "$dropfiles" $((x + dx)) $((y + dy)) "$@" || fail "drop on the main window refused"
}

load_with_dialog() {
  choose_in_file_dialog "$(winpath "$1")" || { fail "the file dialog did not open"; return 1; }
}

# --- 1. the file dialog, drops on the main window and its controls, the preview ---------------
start_quenlo || exit 1
circle=$work/pictures/circle.png cat=$work/图片\ 夹/猫.jpg
cross=$work/pictures/cross.gif bar=$work/pictures/bar.bmp cartoon=$work/pictures/cartoon.jpg
n_circle=$(expected_points "$circle") n_cat=$(expected_points "$cat")
n_cross=$(expected_points "$cross") n_bar=$(expected_points "$bar")
n_cartoon=$(expected_points "$cartoon")
wide=$work/pictures/wide.jpg n_wide=$(expected_points "$wide")
echo "quenlo-cli: circle $n_circle, 猫 $n_cat, cross $n_cross, bar $n_bar, cartoon $n_cartoon"
[ "${n_circle:-0}" -gt 0 ] && [ "${n_cat:-0}" -gt 0 ] || fail "quenlo-cli found no points"

load_with_dialog "$circle" && expect_count "dialog, PNG" "$n_circle"
drop_on_main 20 20 "$cat"            # onto the log box, a child control
expect_count "drop on the log box, JPEG in a Chinese folder" "$n_cat"
drop_on_main 250 44 "$cross"        # onto the background below the top buttons
expect_count "drop on the main window, GIF" "$n_cross"
drop_on_main 20 20 "$circle" "$bar"
expect_failure "two files dropped at once" "拖入了2个文件" "$circle"
expect_count "two files dropped at once: the picture stays" "$n_cross"
drop_on_main 20 20 "$bar"
expect_count "drop, BMP" "$n_bar"

probe click "$MAIN" $PREVIEW_BOX >/dev/null
for _ in $(seq 50); do preview_geometry >/dev/null && break; sleep 0.2; done
if geometry=$(preview_geometry); then
  eval "$geometry"  # X Y WIDTH HEIGHT of the preview's X window (its client area)
  /usr/bin/python3 "$dropfiles" $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) "$cartoon" ||
    fail "drop on the preview refused"
  expect_count "drop on the preview window" "$n_cartoon"

  # Three wheel notches away from the user: 20 pixels more per notch on both sides.
  eval "$(preview_geometry)"
  width=$WIDTH height=$HEIGHT
  xdotool mousemove $((X + 10)) $((Y + 10)) click 1 click 4 click 4 click 4
  for _ in $(seq 50); do
    eval "$(preview_geometry)"
    [ "$WIDTH" = $((width + 60)) ] && [ "$HEIGHT" = $((height + 60)) ] && break
    sleep 0.1
  done
  if [ "$WIDTH" = $((width + 60)) ] && [ "$HEIGHT" = $((height + 60)) ]; then
    echo "ok: wheel: ${width}x${height} -> ${WIDTH}x${HEIGHT}"
  else
    fail "wheel: ${width}x${height} became ${WIDTH}x${HEIGHT}"
  fi
  if [ -n "${QUENLO_PREVIEW_SCREENSHOT:-}" ]; then
    sleep 1
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$QUENLO_PREVIEW_SCREENSHOT"
    echo "screenshot: $QUENLO_PREVIEW_SCREENSHOT"
  fi

  # The right-button menu: its fifth item, "恢复原大小", gives back the canvas's size.
  windows=$(visible_windows)
  xdotool mousemove $((X + 20)) $((Y + 20)) click 3
  for _ in $(seq 50); do [ "$(visible_windows)" -gt "$windows" ] && break; sleep 0.1; done
  xdotool key Down Down Down Down Return
  for _ in $(seq 50); do
    eval "$(preview_geometry)"
    [ "$WIDTH" = "$width" ] && [ "$HEIGHT" = "$height" ] && break
    sleep 0.1
  done
  [ "$WIDTH" = "$width" ] && [ "$HEIGHT" = "$height" ] && echo "ok: menu: size restored" ||
    fail "menu: ${WIDTH}x${HEIGHT} after restoring ${width}x${height}"

  # Esc hides the preview and unticks "显示预览"; ticking it shows the preview where it was.
  place="$X $Y"
  xdotool key Escape
  for _ in $(seq 50); do preview_geometry >/dev/null || break; sleep 0.1; done
  preview_geometry >/dev/null && fail "Esc left the preview shown"
  [ "$(probe checked "$MAIN" $PREVIEW_BOX)" = 0 ] && echo "ok: Esc unticked the box" ||
    fail "Esc left the box ticked"
  probe click "$MAIN" $PREVIEW_BOX >/dev/null
  for _ in $(seq 50); do preview_geometry >/dev/null && break; sleep 0.1; done
  eval "$(preview_geometry)"
  [ "$X $Y" = "$place" ] && echo "ok: shown again at $place" || fail "shown again at $X $Y, not $place"

  # A picture wider than the screen: the preview stays on the screen, shrunk with its aspect.
  drop_on_main 20 20 "$wide"
  expect_count "a picture wider than the screen" "$n_wide"
  read -r screen_width screen_height < <(xdotool getdisplaygeometry)
  for _ in $(seq 50); do
    eval "$(preview_geometry)"
    [ "$WIDTH" -lt 1600 ] && break
    sleep 0.1
  done
  if [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_width" ] &&
    [ $((Y + HEIGHT)) -le "$screen_height" ] &&
    [ $((WIDTH * 1051 * 100 / (HEIGHT * 1600))) -ge 97 ] &&
    [ $((WIDTH * 1051 * 100 / (HEIGHT * 1600))) -le 103 ]; then
    echo "ok: 1600 x 1051 previewed at ${WIDTH}x${HEIGHT}+$X+$Y on a ${screen_width}x${screen_height} screen"
  else
    fail "1600 x 1051 previewed at ${WIDTH}x${HEIGHT}+$X+$Y on a ${screen_width}x${screen_height} screen"
  fi
else
  fail "the preview window did not show"
fi

# --- 2. broken pictures: the picture before stays, and a message says why -------------------
drop_on_main 20 20 "$circle"
expect_count "a good picture before the broken ones" "$n_circle"
preview_before=$(preview_geometry)
for broken in "truncated.png:该图片已损坏" "truncated.jpg:该图片已损坏" "text.jpg:该文件不是图片" \
  "empty.png:该文件不是图片" \
  "huge.png:该图片太大"; do
  drop_on_main 20 20 "$work/pictures/${broken%%:*}"
  expect_failure "broken picture ${broken%%:*}" "${broken#*:}" "$work/pictures/${broken%%:*}"
  expect_count "broken picture ${broken%%:*}: the picture stays" "$n_circle"
  [ "$(preview_geometry)" = "$preview_before" ] ||
    fail "broken picture ${broken%%:*}: the preview changed to $(preview_geometry)"
done
# The same file twice gives the same count (the same list: see the Windows tests).
drop_on_main 20 20 "$cat"
expect_count "猫.jpg again" "$n_cat"
stop_quenlo

# --- 3. the command line ------------------------------------------------------------------
start_quenlo "$(winpath "$cat")" || exit 1
expect_count "command line, JPEG in a Chinese folder" "$n_cat"
# "黑白" after a new threshold converts the loaded picture again, as quenlo-cli does; back at
# the first threshold it gives the first count again.
n_cat_60=$(timeout 60 wine "$cli" process "$(winpath "$cat")" --threshold 60 2>/dev/null |
  tr -d '\r' | head -1 | cut -d' ' -f3)
[ "${n_cat_60:-$n_cat}" != "$n_cat" ] || fail "threshold 60 should change the count of 猫.jpg"
probe set-text "$MAIN" "$(control_id kThresholdBox)" 60 >/dev/null
probe click "$MAIN" "$(control_id kBlackWhiteButton)" >/dev/null
expect_count "黑白 at threshold 60" "$n_cat_60"
probe set-text "$MAIN" "$(control_id kThresholdBox)" 150 >/dev/null
probe click "$MAIN" "$(control_id kBlackWhiteButton)" >/dev/null
expect_count "黑白 back at threshold 150" "$n_cat"
stop_quenlo

[ "$status" = 0 ] && echo "all picture roads passed"
exit $status
