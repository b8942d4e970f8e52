#!/usr/bin/env bash
# Draws the built-in picture: a cartoon cat, black lines 2-3 pixels wide on white, 130 x 149
# pixels, saved as builtin_picture.jpg beside this script. The JPEG is committed; run this
# again only to change the drawing (needs ImageMagick's convert).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
convert=${CONVERT:-/usr/bin/convert}

"$convert" -size 130x149 xc:white -fill none -stroke black -strokewidth 2.5 \
  -draw "polyline 32,32 26,8 50,21" \
  -draw "polyline 80,21 104,8 98,32" \
  -draw "ellipse 65,52 42,34 0,360" \
  -draw "ellipse 49,46 6,8 0,360" \
  -draw "ellipse 81,46 6,8 0,360" \
  -draw "polygon 61,60 69,60 65,65" \
  -draw "line 65,65 65,70" \
  -draw "path 'M 53,69 Q 59,77 65,70 Q 71,77 77,69'" \
  -draw "line 10,54 40,60" \
  -draw "line 8,66 40,64" \
  -draw "line 90,60 120,54" \
  -draw "line 90,64 122,66" \
  -draw "bezier 36,80 22,104 24,136 40,144" \
  -draw "bezier 94,80 108,104 106,136 90,144" \
  -draw "line 40,144 90,144" \
  -draw "line 52,120 52,144" \
  -draw "line 78,120 78,144" \
  -draw "bezier 104,132 126,128 124,100 114,92" \
  -fill black -draw "ellipse 50,47 2,4 0,360" -draw "ellipse 80,47 2,4 0,360" \
  -type TrueColor -strip -quality 90 "$here/builtin_picture.jpg"
