# A headless sway (a wlroots compositor) for the Wayland drawing tests and the benchmark:
# sourced after targets.sh.
#
#   sway_start       starts sway with one white 1280 x 1024 output and waits until it answers;
#                    exports WAYLAND_DISPLAY (an absolute path), XDG_RUNTIME_DIR and SWAYSOCK for
#                    the programs started afterwards, and QUENLO_SCREEN=wayland, so that
#                    x_screen.py reads the screen with grim (wlr-screencopy) and targets.sh
#                    starts browsers as Wayland clients
#   sway_stop        ends it by its process id and removes its folder
#
# sway refuses to run as root: it runs as SWAY_UID (default nobody) with a runtime folder of its
# own that it owns. Our own clients, run as root, reach its socket there (root passes the
# folder's 0700). No input devices (WLR_LIBINPUT_NO_DEVICES): the only pointer is the drawing's
# virtual pointer. Software rendering (pixman), no GPU needed.

SWAY_UID=${SWAY_UID:-65534}
SWAY_PID=
SWAY_RUNTIME=

sway_answers() { swaymsg -s "$SWAYSOCK" -t get_outputs >/dev/null 2>&1; }

sway_start() {
  command -v sway >/dev/null && command -v grim >/dev/null || {
    echo "sway: sway and grim are needed: run scripts/setup.sh" >&2
    return 1
  }
  SWAY_RUNTIME=$(mktemp -d /tmp/quenlo-sway.XXXXXX)
  chown "$SWAY_UID:$SWAY_UID" "$SWAY_RUNTIME"
  chmod 0700 "$SWAY_RUNTIME"
  # No bar, no borders or title bars. Windows float at the output's top-left in the size they
  # ask for (a browser's --window-size), as on the X display, rather than tiling the whole output:
  # a browser that paints a whole 1280 x 1024 window in software takes its frames far slower.
  cat >"$SWAY_RUNTIME/config" <<EOF
output HEADLESS-1 resolution 1280x1024 position 0 0 bg #ffffff solid_color
default_border none
default_floating_border none
focus_follows_mouse no
for_window [app_id=".*"] floating enable, move absolute position 0 0
EOF
  chown "$SWAY_UID:$SWAY_UID" "$SWAY_RUNTIME/config"
  (cd "$SWAY_RUNTIME" && exec setpriv --reuid="$SWAY_UID" --regid="$SWAY_UID" --clear-groups \
    env -i PATH="$PATH" HOME="$SWAY_RUNTIME" XDG_RUNTIME_DIR="$SWAY_RUNTIME" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$SWAY_RUNTIME/config") >"$TARGETS_WORK/sway.log" 2>&1 &
  SWAY_PID=$!
  local socket=
  targets_wait 20 eval 'socket=$(ls "$SWAY_RUNTIME" | grep -m1 "^wayland-[0-9]*$") && SWAYSOCK=$(ls "$SWAY_RUNTIME"/sway-ipc.*.sock 2>/dev/null | head -n 1) && [ -n "$SWAYSOCK" ] && sway_answers' || {
    echo "sway: it did not come up: $(tail -n 5 "$TARGETS_WORK/sway.log")" >&2
    return 1
  }
  export WAYLAND_DISPLAY=$SWAY_RUNTIME/$socket XDG_RUNTIME_DIR=$SWAY_RUNTIME SWAYSOCK QUENLO_SCREEN=wayland
  # The background is painted by swaybg, a client of its own: ready once the screen is white.
  targets_wait 20 eval '[ "$(x_screen colours 0 0 1 1)" = ffffff ]' || {
    echo "sway: the output did not turn white" >&2
    return 1
  }
}

sway_stop() {
  [ -n "$SWAY_PID" ] || return 0
  # setpriv execs env, which execs sway: the process id is sway's.
  targets_end "$SWAY_PID" 10
  SWAY_PID=
  rm -rf "$SWAY_RUNTIME"
  unset WAYLAND_DISPLAY SWAYSOCK QUENLO_SCREEN
}
