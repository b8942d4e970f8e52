#!/usr/bin/env bash
# Makes the real pictures that the pipeline's invariant tests run on, with ImageMagick's
# built-in images: line drawings with thick shapes, a photograph, a filled disc.
#   make_real_pictures.sh DIR
set -euo pipefail
dir=$1
convert=${CONVERT:-/usr/bin/convert}
mkdir -p "$dir"
"$convert" wizard: -resize 400x "$dir/wizard.png"
"$convert" logo: -resize 480x "$dir/logo.jpg"
"$convert" rose: -resize 240x "$dir/rose.gif"
"$convert" -size 181x137 xc:white -fill black -draw "circle 90,68 90,8" \
  -draw "rectangle 0,120 180,136" "$dir/disc.bmp"
