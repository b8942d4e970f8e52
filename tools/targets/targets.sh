# Real drawing targets on an X display (Xvfb, no window manager), readied for a drawing run:
# sourced by the end-to-end tests of `quenlo-cli draw` and by scripts/bench-draw-linux.sh. After
# sway_start (sway.sh) the browsers run as Wayland clients of a headless sway instead.
#
#   target_available NAME          status 0 when the target's program is installed
#   targets_serve_pages            serves tools/testpages on a free local port (once)
#   target_start NAME [PAGE]       starts NAME (mtpaint, kolourpaint, chromium, firefox, gtk) with
#                                  a fresh white canvas of TARGET_CANVAS_W x TARGET_CANVAS_H pixels
#                                  (a browser: tools/testpages/PAGE.html, default lines; gtk:
#                                  gtk_canvas.py, PAGE compressed or uncompressed) and
#                                  readies it to draw; sets TARGET_PID, TARGET_X and TARGET_Y
#                                  (the canvas's top-left on the screen)
#   target_stop                    ends the target started last, by its process id
#   target_draw NAME PICTURE [...]  draws PICTURE (a file or --builtin) at DRAW_X, DRAW_Y inside
#                                  the canvas with quenlo-cli draw --at and compares the screen
#                                  with the picture's points; see the function
#   targets_cleanup                stops the target and the page server; call on exit
#
# Where the canvas is comes from the screen itself: every target shows a marker (x_screen.py)
# at its canvas's top-left, found in a capture of the whole screen. Paint programs open a canvas
# picture that carries the marker; the test pages draw it. Each program runs with settings of
# its own in a fresh folder (HOME, XDG_CONFIG_HOME, a browser profile), so that a fresh machine
# and a used one start alike. Every wait polls a condition with a limit.
#
# Needs: DISPLAY, QUENLO_CLI (the quenlo-cli program) and TARGETS_WORK (a folder for the
# targets' files) set by the caller.

TARGETS_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
TARGETS_PAGES=$(cd "$TARGETS_DIR/../testpages" && pwd)
TARGETS_PYTHON=/usr/bin/python3
x_screen() { "$TARGETS_PYTHON" "$TARGETS_DIR/x_screen.py" "$@"; }

# One canvas size fits both test pictures (the built-in picture, 288 x 288, and the line
# drawing, 600 x 460) with a margin; drawings start at TARGET_MARGIN from the canvas's corner,
# clear of the marker and of the test dot.
TARGET_CANVAS_W=${TARGET_CANVAS_W:-640}
TARGET_CANVAS_H=${TARGET_CANVAS_H:-500}
TARGET_MARGIN=16
# Seconds a target may take to come up ready (a browser's first start on a loaded machine).
TARGET_START_LIMIT=${TARGET_START_LIMIT:-60}

TARGET_PID=
TARGETS_SERVER_PID=
TARGETS_PORT=

target_program() {
  case $1 in
    mtpaint) echo mtpaint ;;
    kolourpaint) echo kolourpaint ;;
    chromium) echo chromium ;;
    firefox) echo firefox-esr ;;
    gtk) echo "GTK 3 for Python" ;;
    *) return 1 ;;
  esac
}

target_available() {
  local program
  if [ "$1" = gtk ]; then
    "$TARGETS_PYTHON" -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null
    return
  fi
  program=$(target_program "$1") && command -v "$program" >/dev/null
}

# targets_wait LIMIT COMMAND...: runs COMMAND every 0.2 s until it succeeds; status 1 when
# LIMIT seconds pass first.
targets_wait() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

targets_serve_pages() {
  [ -n "$TARGETS_SERVER_PID" ] && return 0
  if [ ! -e "$TARGETS_PAGES/node_modules/signature_pad" ]; then
    echo "targets: $TARGETS_PAGES/node_modules is missing: run scripts/setup.sh" >&2
    return 1
  fi
  local log=$TARGETS_WORK/pages-server.log
  # Port 0: the system picks a free port, and the server says which.
  "$TARGETS_PYTHON" -u -m http.server 0 --bind 127.0.0.1 --directory "$TARGETS_PAGES" >"$log" 2>&1 &
  TARGETS_SERVER_PID=$!
  targets_wait 20 grep -q ' port [0-9]' "$log" || {
    echo "targets: the page server did not start: $(cat "$log")" >&2
    return 1
  }
  TARGETS_PORT=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$log" | head -n 1)
}

# The marker's screen position, once it stands still: two looks in a row agree (a window that
# is still being laid out moves its canvas). Sets TARGET_X, TARGET_Y.
target_canvas_settled() {
  local first second
  first=$(x_screen locate) || return 1
  sleep 0.2
  second=$(x_screen locate) || return 1
  [ "$first" = "$second" ] || return 1
  read -r TARGET_X TARGET_Y <<<"$second"
}

# target_keys name|class PATTERN KEY...: KEYs to the target's window of that name or class, with
# the keyboard focus
# given to it and the pointer over its canvas: with no window manager nothing else gives the
# focus, and a window that had it and is gone may have left it nowhere.
target_keys() {
  local window
  window=$(xdotool search --all --onlyvisible --pid "$TARGET_PID" "--$1" "$2" 2>/dev/null | head -n 1)
  shift 2
  [ -n "$window" ] && xdotool windowfocus "$window" 2>/dev/null
  xdotool mousemove $((TARGET_X + TARGET_CANVAS_W / 2)) $((TARGET_Y + TARGET_CANVAS_H / 2)) key "$@"
}

# The window of process $1 whose class is $2, once it is mapped.
target_window() { xdotool search --all --onlyvisible --pid "$1" --class "$2" 2>/dev/null | head -n 1; }

# target_test_dot: a click at canvas point (12, 3), right of the marker, must leave one black
# pixel with white all round it: the right tool, black, one pixel wide. The dot stays, outside
# every drawing's area.
target_test_dot() {
  local x=$((TARGET_X + 12)) y=$((TARGET_Y + 3))
  local expected=$'ffffff ffffff ffffff\nffffff 000000 ffffff\nffffff ffffff ffffff'
  xdotool mousemove "$x" "$y" click 1
  if ! targets_wait 10 target_dot_shows "$x" "$y" "$expected"; then
    echo "targets: $TARGET_NAME painted no one-pixel black dot; around it:" >&2
    x_screen colours $((x - 1)) $((y - 1)) 3 3 >&2
    return 1
  fi
}
target_dot_shows() { [ "$(x_screen colours $(($1 - 1)) $(($2 - 1)) 3 3)" = "$3" ]; }

# mtpaint: settings from nothing in a fresh HOME (~/.mtpaint): the main window at 0,0 big enough
# for the whole canvas at 100 %, the settings toolbar beside it. The canvas picture is indexed
# with black as palette entry 1, which mtpaint takes as its drawing colour A. It starts with the
# rectangle selection tool: Escape drops any selection, F4 takes the paint tool (a 1-pixel
# square brush by default).
start_mtpaint() {
  local home=$TARGETS_WORK/mtpaint-home canvas=$TARGETS_WORK/canvas.png
  rm -rf "$home" && mkdir -p "$home"
  x_screen make-canvas "$TARGET_CANVAS_W" "$TARGET_CANVAS_H" "$canvas" || return 1
  local width=$((TARGET_CANVAS_W + 200)) height=$((TARGET_CANVAS_H + 200))
  cat >"$home/.mtpaint" <<EOF
window_x = 0
window_y = 0
window_w = $width
window_h = $height
toolbar_settings_x = $((width + 10))
toolbar_settings_y = 0
EOF
  HOME=$home mtpaint "$canvas" >"$TARGETS_WORK/mtpaint.log" 2>&1 &
  TARGET_PID=$!
  targets_wait "$TARGET_START_LIMIT" target_canvas_settled || return 1
  target_keys name '^mtPaint' Escape F4
}

# KolourPaint: a fresh XDG_CONFIG_HOME (no first-run questions), the window sized to show the
# whole canvas at 100 %; P takes the pen, whose default is black and one pixel wide.
start_kolourpaint() {
  local config=$TARGETS_WORK/kolourpaint-config canvas=$TARGETS_WORK/canvas.png
  rm -rf "$config" && mkdir -p "$config"
  x_screen make-canvas "$TARGET_CANVAS_W" "$TARGET_CANVAS_H" "$canvas" || return 1
  cat >"$config/kolourpaintrc" <<'EOF'
[General Settings]
First Time=false
EOF
  XDG_CONFIG_HOME=$config HOME=$TARGETS_WORK kolourpaint "$canvas" >"$TARGETS_WORK/kolourpaint.log" 2>&1 &
  TARGET_PID=$!
  local window
  targets_wait "$TARGET_START_LIMIT" eval 'window=$(target_window $TARGET_PID kolourpaint); [ -n "$window" ]' ||
    return 1
  xdotool windowsize "$window" $((TARGET_CANVAS_W + 420)) $((TARGET_CANVAS_H + 300))
  targets_wait "$TARGET_START_LIMIT" target_canvas_settled || return 1
  target_keys class kolourpaint p
}

# A page is ready when its window's name says so (tools/testpages/page.js); on Wayland sway's
# window tree has the name (sway.sh).
target_page_ready() {
  # KWin lists its windows to no other program: the canvas's marker (target_canvas_settled) is
  # the sign there.
  [ "${QUENLO_SCREEN:-}" = kde ] && return 0
  if [ "${QUENLO_SCREEN:-}" = wayland ]; then
    swaymsg -t get_tree 2>/dev/null | grep -q "\"name\": \"quenlo-$1 ready\""
  else
    xdotool search --onlyvisible --name "^quenlo-$1 ready" >/dev/null 2>&1
  fi
}

# Chromium: a real window (not headless) at 0,0 showing only the page (--app), one canvas pixel
# a screen pixel, a fresh profile, nothing fetched from outside, no infobar above the page
# (--test-type drops the one about --no-sandbox, which shifts the page down once it shows).
start_chromium() {
  local page=$1 profile=$TARGETS_WORK/chromium-profile
  rm -rf "$profile" && mkdir -p "$profile"
  targets_serve_pages || return 1
  local platform=
  case ${QUENLO_SCREEN:-} in wayland | kde) platform=--ozone-platform=wayland ;; esac
  chromium $platform --no-sandbox --test-type --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --disable-quic --disable-default-apps \
    --force-device-scale-factor=1 --user-data-dir="$profile" \
    --app="http://127.0.0.1:$TARGETS_PORT/$page.html" --window-position=0,0 \
    --window-size="$TARGET_CANVAS_W,$TARGET_CANVAS_H" >"$TARGETS_WORK/chromium.log" 2>&1 &
  TARGET_PID=$!
  targets_wait "$TARGET_START_LIMIT" target_page_ready "$page" &&
    targets_wait 20 target_canvas_settled
}

# Firefox ESR: kiosk mode (no toolbars: the page fills the window from its top-left), a fresh
# profile whose user.js turns off first-run pages, updates and fetches from outside.
start_firefox() {
  local page=$1 profile=$TARGETS_WORK/firefox-profile
  rm -rf "$profile" && mkdir -p "$profile"
  targets_serve_pages || return 1
  cat >"$profile/user.js" <<'EOF'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("layout.css.devPixelsPerPx", "1.0");
user_pref("app.update.auto", false);
user_pref("app.normandy.enabled", false);
user_pref("extensions.update.enabled", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("browser.safebrowsing.downloads.remote.enabled", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
EOF
  HOME=$TARGETS_WORK firefox-esr --kiosk --no-remote --profile "$profile" \
    "http://127.0.0.1:$TARGETS_PORT/$page.html" >"$TARGETS_WORK/firefox.log" 2>&1 &
  TARGET_PID=$!
  targets_wait "$TARGET_START_LIMIT" target_page_ready "$page" &&
    targets_wait 20 target_canvas_settled
}

# The GTK canvas (gtk_canvas.py), as a Wayland client under sway, else on the X display.
start_gtk() {
  local mode=${1:-compressed} backend=x11
  [ "${QUENLO_SCREEN:-}" = wayland ] && backend=wayland
  GDK_BACKEND=$backend "$TARGETS_PYTHON" "$TARGETS_DIR/gtk_canvas.py" "$TARGET_CANVAS_W" \
    "$TARGET_CANVAS_H" "$mode" >"$TARGETS_WORK/gtk.log" 2>&1 &
  TARGET_PID=$!
  targets_wait "$TARGET_START_LIMIT" target_page_ready "gtk-$mode" &&
    targets_wait 20 target_canvas_settled
}

target_start() {
  TARGET_NAME=$1
  local page=${2:-lines}
  target_stop
  case $1 in
    mtpaint) start_mtpaint ;;
    kolourpaint) start_kolourpaint ;;
    chromium) start_chromium "$page" ;;
    firefox) start_firefox "$page" ;;
    gtk) start_gtk "${2:-compressed}" ;;
    *) echo "targets: no target '$1'" >&2; return 1 ;;
  esac || { echo "targets: $1 did not come up ready" >&2; return 1; }
  case $1 in
    mtpaint | kolourpaint) target_test_dot || return 1 ;;
  esac
  DRAW_X=$((TARGET_X + TARGET_MARGIN)) DRAW_Y=$((TARGET_Y + TARGET_MARGIN))
  # The pointer waits off the drawing's area, inside the target's window. On Wayland only the
  # drawing's own pointer moves it.
  [ -n "${QUENLO_SCREEN:-}" ] || xdotool mousemove $((TARGET_X + 4)) $((TARGET_Y + TARGET_CANVAS_H - 4))
}

# targets_end PID SECONDS: ends the process PID, by force when it is still there after SECONDS,
# and reaps it.
targets_end() {
  kill "$1" 2>/dev/null
  targets_wait "$2" eval "! kill -0 $1 2>/dev/null" || kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

target_stop() {
  [ -n "$TARGET_PID" ] || return 0
  # A browser ends its helper processes itself; give it time before making sure.
  targets_end "$TARGET_PID" 15
  TARGET_PID=
}

targets_cleanup() {
  target_stop
  [ -z "${SWAY_PID:-}" ] || sway_stop
  [ -z "${KDE_PID:-}" ] || kde_stop
  if [ -n "$TARGETS_SERVER_PID" ]; then
    kill "$TARGETS_SERVER_PID" 2>/dev/null
    wait "$TARGETS_SERVER_PID" 2>/dev/null
    TARGETS_SERVER_PID=
  fi
}

# target_points PICTURE: the picture's points as quenlo-cli process lists them, into
# $TARGETS_WORK/points.txt. DRAW_PICTURE_OPTIONS (words such as "--scale 60") go with the
# picture here and to the drawing alike.
target_points() {
  # shellcheck disable=SC2086  # the options are words
  "$QUENLO_CLI" process "$1" ${DRAW_PICTURE_OPTIONS:-} >"$TARGETS_WORK/points.txt" || return 1
  read -r POINTS_W POINTS_H POINTS_N <"$TARGETS_WORK/points.txt"
}

# target_draw NAME PICTURE [DRAW OPTIONS...]: draws PICTURE (a file or --builtin) into the
# target at DRAW_X, DRAW_Y (quenlo-cli draw --at) and compares the screen with its points.
# Sets:
#   DRAW_STATUS   quenlo-cli draw's exit status
#   DRAW_SUMMARY  its last line ("drawn N points, M moves, T ms, ...")
#   COMPARED      the comparison's line ("points N, drawn D, missing M, extra E")
#   MISSING EXTRA those two figures
# With DRAW_TOLERANCE set, a pixel within that many pixels counts (compare_screen.py). The
# capture after the run is kept as $TARGETS_WORK/NAME.png, the draw output as NAME.out.
target_draw() {
  local name=$1 picture=$2
  shift 2
  DRAW_STATUS= DRAW_SUMMARY= COMPARED= MISSING= EXTRA=
  target_points "$picture" || return 1
  local before=$TARGETS_WORK/$name-before.png out=$TARGETS_WORK/$name.out
  x_screen capture "$DRAW_X" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$before" || return 1
  # shellcheck disable=SC2086
  "$QUENLO_CLI" draw "$picture" ${DRAW_PICTURE_OPTIONS:-} "$@" --at "$DRAW_X,$DRAW_Y" >"$out" 2>&1
  DRAW_STATUS=$?
  DRAW_SUMMARY=$(grep '^drawn ' "$out" | tail -n 1)
  # The last input may still be on its way to the screen: the comparison waits until the area
  # stops changing (two looks 0.3 s apart agree), 10 s at most.
  targets_wait 10 target_area_still "$before" || true
  COMPARED=$("$TARGETS_PYTHON" "$TARGETS_DIR/compare_screen.py" "$DRAW_X" "$DRAW_Y" \
    "$TARGETS_WORK/points.txt" "$before" --tolerance "${DRAW_TOLERANCE:-0}" \
    --keep "$TARGETS_WORK/$name.png")
  MISSING=$(sed -n '1s/.*missing \([0-9]*\).*/\1/p' <<<"$COMPARED")
  EXTRA=$(sed -n '1s/.*extra \([0-9]*\).*/\1/p' <<<"$COMPARED")
  [ -n "$MISSING" ] && [ -n "$EXTRA" ]
}

# drawing_changed BEFORE.png: how many pixels of the drawing's area differ from BEFORE.png.
drawing_changed() { x_screen changed "$DRAW_X" "$DRAW_Y" "$POINTS_W" "$POINTS_H" "$1"; }

target_area_still() {
  local first second
  first=$(drawing_changed "$1") || return 1
  sleep 0.3
  second=$(drawing_changed "$1") || return 1
  [ "$first" = "$second" ]
}

# The figures of a draw summary line: summary_figure "moves" -> M.
summary_figure() { grep -o "[0-9]* $1" <<<"$DRAW_SUMMARY" | head -n 1 | cut -d' ' -f1; }
