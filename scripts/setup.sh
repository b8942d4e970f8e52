#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine lacks to build, run and test Quenlo,
# then builds the Windows-side libraries (libjpeg-turbo, libpng, giflib, GoogleTest)
# with the MinGW toolchain into a cache outside the repository.
# Quick when everything is already there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

export DEBIAN_FRONTEND=noninteractive
sudo_if_needed() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

native_packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  libjpeg-dev libpng-dev zlib1g-dev libgif-dev libstb-dev
  libx11-dev libxtst-dev libxext-dev libxcb1-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  imagemagick libopencv-contrib-dev
  # The Linux window (app/*_qt, the program `quenlo`) and the CJK glyphs of its texts.
  qt6-base-dev libgl1-mesa-dev fonts-noto-cjk
  # A window manager for the screenshot of a run, whose caption shows in a title bar.
  openbox
)
windows_packages=(
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  libz-mingw-w64-dev
  wine wine32:i386
  xvfb xauth xdotool x11-utils python3-xlib
  fonts-wqy-microhei
)
# Real programs that the drawing tests on Linux draw into (tools/targets), and Node's npm for
# the test pages' packages (tools/testpages).
target_packages=(mtpaint kolourpaint chromium firefox-esr)
# The wlroots Wayland route (drawing/desktop_wlroots.*) and its tests under a headless sway:
# the client library and wayland-scanner, the compositor, its background, grim for captures,
# and GTK 3 for Python for the GTK test canvas (tools/targets/gtk_canvas.py).
native_packages+=(libwayland-dev)
target_packages+=(sway swaybg grim python3-gi python3-gi-cairo gir1.2-gtk-3.0)
# The KDE route (drawing/desktop_kde.*): KWin's protocol files and sd-bus; its tests under a
# headless KWin with a private session bus (tools/targets/kde.sh).
native_packages+=(plasma-wayland-protocols libsystemd-dev)
target_packages+=(kwin-wayland dbus)
command -v npm >/dev/null || target_packages+=(nodejs npm)

needs_install() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || return 0
  done
  return 1
}

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  sudo_if_needed dpkg --add-architecture i386
fi
# Source packages for the Windows-side libraries come from deb-src entries: the same
# mirrors and suites as the machine's binary entries.
if ! ls /etc/apt/sources.list.d/quenlo-deb-src.* >/dev/null 2>&1; then
  if [ -e /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      sudo_if_needed tee /etc/apt/sources.list.d/quenlo-deb-src.sources >/dev/null
  elif [ -e /etc/apt/sources.list ]; then
    sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list |
      sudo_if_needed tee /etc/apt/sources.list.d/quenlo-deb-src.list >/dev/null
  fi
fi

sudo_if_needed apt-get update -qq
if needs_install "${native_packages[@]}" "${windows_packages[@]}" "${target_packages[@]}"; then
  sudo_if_needed apt-get install -y -qq --no-install-recommends "${native_packages[@]}" "${windows_packages[@]}" \
    "${target_packages[@]}"
fi

# The test pages' packages, exactly as locked; again only when the lock changed.
pages=$here/../tools/testpages
if [ ! "$pages/node_modules/.package-lock.json" -nt "$pages/package-lock.json" ]; then
  (cd "$pages" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi

"$here/build-win32-deps.sh"
