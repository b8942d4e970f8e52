#!/usr/bin/env bash
# Links a CJK font (WenQuanYi Micro Hei, from the fonts-wqy-microhei package) to the fonts that
# Wine's message boxes, captions and dialogs use, in the Wine prefix of the environment
# (WINEPREFIX, else ~/.wine; made if it does not exist yet). Without the link a fresh prefix
# shows the start-up notice and the captions as empty boxes. Safe to run again: it only sets
# the same values. Waits until Wine has written them.
set -uo pipefail
for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
    /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
done
wineserver -w
