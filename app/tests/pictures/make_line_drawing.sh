#!/usr/bin/env bash
# Draws the line drawing of the end-to-end drawing tests and the drawing benchmark (600 x 460,
# about 11,000 black points): a spiral, a rose, concentric circles, ellipses, a star, waves and
# straight lines, one pixel wide without anti-aliasing, so that curves of every slope are drawn.
# Usage: make_line_drawing.sh [OUTPUT.png]   (default: line_drawing.png beside this script)
set -euo pipefail
out=${1:-$(cd "$(dirname "$0")" && pwd)/line_drawing.png}
# spiral path
spiral=$(python3 - <<'P'
import math
pts=[]
for i in range(0, 3000):
    t = i/3000*8*2*math.pi
    r = 4 + 12*t/(2*math.pi)
    pts.append("%.1f,%.1f" % (150+r*math.cos(t), 150+r*math.sin(t)))
print("M " + " L ".join(pts))
P
)
rose=$(python3 - <<'R'
import math
pts=[]
for i in range(0, 1601):
    t = i/1600*2*math.pi
    r = 60*math.cos(4*t)
    pts.append("%.1f,%.1f" % (220+r*math.cos(t), 270+r*math.sin(t)))
print("M " + " L ".join(pts))
R
)
wave=$(python3 - <<'P'
import math
pts=["%.1f,%.1f" % (x, 380 + 40*math.sin(x/23.0)*math.cos(x/71.0)) for x in range(10, 590, 2)]
print("M " + " L ".join(pts))
P
)
convert -size 600x460 xc:white +antialias -fill none -stroke black -strokewidth 1 \
  -draw "path '$spiral'" -draw "path '$wave'" -draw "path '$rose'" \
  -draw "circle 420,120 420,20" -draw "circle 420,120 420,60" -draw "circle 420,120 420,95" -draw "circle 420,120 420,40" -draw "circle 420,120 420,78" \
  -draw "ellipse 520,300 60,30 0,360" -draw "ellipse 330,290 40,70 0,360" \
  -draw "path 'M 20,440 C 120,300 240,460 330,430 S 520,360 590,450'" \
  -draw "polygon 480,200 500,250 550,255 510,285 525,335 480,305 435,335 450,285 410,255 460,250" \
  -draw "line 300,10 590,10" -draw "line 300,10 300,200" -draw "line 320,200 380,30" \
  -strip "$out"
