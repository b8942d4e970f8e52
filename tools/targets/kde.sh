# A headless KDE Plasma compositor (kwin_wayland --virtual) for the kde route's tests: sourced
# after targets.sh.
#
#   kde_start [DESKTOP-FILE...]
#            installs the desktop files in the session's ~/.local/share/applications, as a user
#            would (KWin allows its fake input and its screenshot call by them), starts a
#            private session bus and KWin with one 1280 x 1024 output, and waits until both
#            answer; exports WAYLAND_DISPLAY (an absolute path), XDG_RUNTIME_DIR and
#            DBUS_SESSION_BUS_ADDRESS for the programs started afterwards, and QUENLO_SCREEN=kde,
#            so that x_screen.py reads the screen through KWin (with quenlo-kwin-screen, at
#            $QUENLO_KWIN_SCREEN, which is allowed like the desktop files) and targets.sh starts
#            browsers as Wayland clients
#   kde_stop  ends KWin and the bus by their process ids and removes the session's folder
#
# The installed kwin_wayland carries a file capability (cap_sys_resource) that this kind of
# machine may not grant: exec fails with "Operation not permitted". A copy without it, in the
# session's folder, runs. KWin runs as root here, as the test's programs do: KWin finds a
# client's program through /proc/PID/exe, which it can read only for its own user's processes.
# The session is its own: HOME, XDG_RUNTIME_DIR and the bus are in the folder, and nothing of
# the machine's own session is used. No input devices: the only pointer is the drawing's.

KDE_PID=
KDE_BUS_PID=
KDE_RUNTIME=

kde_answers() {
  busctl --user call org.kde.KWin /org/kde/KWin/ScreenShot2 org.freedesktop.DBus.Properties Get \
    ss org.kde.KWin.ScreenShot2 Version >/dev/null 2>&1
}

kde_start() {
  command -v kwin_wayland >/dev/null && command -v dbus-daemon >/dev/null || {
    echo "kde: kwin_wayland and dbus-daemon are needed: run scripts/setup.sh" >&2
    return 1
  }
  KDE_RUNTIME=$(mktemp -d /tmp/quenlo-kde.XXXXXX)
  chmod 0700 "$KDE_RUNTIME"
  local home=$KDE_RUNTIME/home file
  mkdir -p "$home/.local/share/applications" "$KDE_RUNTIME/bin"
  for file in "$@"; do cp "$file" "$home/.local/share/applications/" || return 1; done
  # The tests' own screen reader (x_screen.py through quenlo-kwin-screen) is allowed the same way.
  if [ -n "${QUENLO_KWIN_SCREEN:-}" ]; then
    cat >"$home/.local/share/applications/quenlo-kwin-screen.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Quenlo's test screen reader
Exec=$QUENLO_KWIN_SCREEN
NoDisplay=true
X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
EOF
  fi
  cp "$(command -v kwin_wayland)" "$KDE_RUNTIME/bin/kwin_wayland"
  local bus=$KDE_RUNTIME/bus
  dbus-daemon --session --address="unix:path=$bus" --nofork --nopidfile >"$TARGETS_WORK/kde-bus.log" 2>&1 &
  KDE_BUS_PID=$!
  targets_wait 10 test -S "$bus" || {
    echo "kde: the session bus did not come up: $(tail -n 5 "$TARGETS_WORK/kde-bus.log")" >&2
    return 1
  }
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$bus
  (cd "$KDE_RUNTIME" && exec env -i PATH="$PATH" HOME="$home" XDG_RUNTIME_DIR="$KDE_RUNTIME" \
    DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
    "$KDE_RUNTIME/bin/kwin_wayland" --virtual --width 1280 --height 1024 --socket wayland-quenlo \
    --no-lockscreen --no-global-shortcuts --no-kactivities) >"$TARGETS_WORK/kwin.log" 2>&1 &
  KDE_PID=$!
  targets_wait 30 eval 'test -S "$KDE_RUNTIME/wayland-quenlo" && kde_answers' || {
    echo "kde: KWin did not come up: $(tail -n 5 "$TARGETS_WORK/kwin.log")" >&2
    return 1
  }
  export WAYLAND_DISPLAY=$KDE_RUNTIME/wayland-quenlo XDG_RUNTIME_DIR=$KDE_RUNTIME QUENLO_SCREEN=kde \
    QUENLO_KWIN_SCREEN_SIZE=1280x1024
}

kde_stop() {
  local pid
  for pid in "$KDE_PID" "$KDE_BUS_PID"; do
    [ -n "$pid" ] && targets_end "$pid" 10
  done
  KDE_PID= KDE_BUS_PID=
  [ -n "$KDE_RUNTIME" ] && rm -rf "$KDE_RUNTIME"
  KDE_RUNTIME=
  unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS QUENLO_SCREEN QUENLO_KWIN_SCREEN_SIZE
}
