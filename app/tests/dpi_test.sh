#!/usr/bin/env bash
# A display scaled to 150 % (LogPixels 144 in a Wine prefix of its own): the main window and
# its controls grow by half, and a drawing is still pixel-exact and at its true size, because
# the program works in physical pixels.
source "$(dirname "$0")/e2e_common.sh"

dpi_prefix=$(mktemp -d /tmp/quenlo-dpi.XXXXXX)
extra_cleanup() {
  WINEPREFIX=$dpi_prefix wineserver -k 2>/dev/null
  WINEPREFIX=$dpi_prefix wineserver -w 2>/dev/null
  rm -rf "$dpi_prefix"
}
export WINEPREFIX=$dpi_prefix
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w

count=$(builtin_points)
start_quenlo
probe wait "快捷键【F5】" 10 >/dev/null || fail "no F5 in the caption"
read -r _ _ _ _ outer_width outer_height _ < <(probe where "$MAIN")
note "main window at 144 DPI: ${outer_width} x ${outer_height}"
# 579 x 345 at 96 DPI, times 1.5 (rounded by the window system's MulDiv).
[ "$outer_width" -ge 868 ] && [ "$outer_width" -le 869 ] || fail "width $outer_width"
[ "$outer_height" -ge 517 ] && [ "$outer_height" -le 518 ] || fail "height $outer_height"
probe set-text "$MAIN" $DELAY_BOX 200 || fail "delay box not set"
draw_once "at 144 DPI" dpi144

probe close "$MAIN" 5 >/dev/null
wait_exit "$QUENLO_PID" 30
[ "$EXIT_CODE" = 0 ] || fail "Quenlo.exe ended with $EXIT_CODE"
echo "PASS"
