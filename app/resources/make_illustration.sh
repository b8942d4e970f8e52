#!/usr/bin/env bash
# Draws the main window's decorative illustration (700 x 1050, portrait) with ImageMagick:
# an evening sky over hills, a sun, and a pencil drawing a dotted line.
# Usage: make_illustration.sh [OUTPUT.jpg]   (default: illustration.jpg beside this script)
set -euo pipefail
out=${1:-$(cd "$(dirname "$0")" && pwd)/illustration.jpg}
convert -size 700x1050 gradient:'#7ec8f0-#fbd3a6' \
  -fill '#fff4c2' -draw 'circle 470,330 470,230' \
  -fill '#ffe27a' -draw 'circle 470,330 470,260' \
  -fill '#9fd39a' -draw 'path "M 0,700 C 180,600 360,640 700,560 L 700,1050 L 0,1050 Z"' \
  -fill '#6fb46f' -draw 'path "M 0,820 C 240,720 460,800 700,740 L 700,1050 L 0,1050 Z"' \
  -fill '#4d9158' -draw 'path "M 0,940 C 200,880 520,960 700,900 L 700,1050 L 0,1050 Z"' \
  -stroke '#2b2b2b' -strokewidth 6 -fill none \
  -draw 'path "M 90,520 C 160,430 250,610 330,500 S 470,420 520,470"' \
  -stroke none -fill '#2b2b2b' \
  -draw 'circle 560,480 560,486' -draw 'circle 590,488 590,494' \
  -fill '#f2b134' -draw 'polygon 520,470 600,380 640,420 560,510' \
  -fill '#f7d9a8' -draw 'polygon 520,470 560,510 505,520' \
  -fill '#2b2b2b' -draw 'polygon 505,520 518,491 534,507' \
  -fill '#e86a6a' -draw 'polygon 600,380 620,360 660,400 640,420' \
  -quality 85 "$out"
echo "$out"
