#!/usr/bin/env bash
# headless.sh COMMAND...: runs COMMAND with a display and a throwaway Wine prefix.
#   - DISPLAY: the caller's when set; otherwise an Xvfb of our own on a free display number.
#   - WINEPREFIX: a fresh temporary 32-bit prefix (wineboot -i), unless QUENLO_KEEP_WINEPREFIX
#     names one to reuse.
# Both are removed afterwards, whatever the outcome; the command's exit status is kept.
set -uo pipefail

xvfb_pid=
prefix=
cleanup() {
  if [ -n "$prefix" ]; then
    WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$prefix wineserver -w >/dev/null 2>&1 || true
    rm -rf "$prefix"
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" >/dev/null 2>&1 || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 190); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ -e "/tmp/.X11-unix/X$n" ]; then export DISPLAY=":$n"; break; fi
    xvfb_pid=
  done
  [ -n "${DISPLAY:-}" ] || { echo "headless: could not start Xvfb" >&2; exit 1; }
fi

export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win32
# No Mono or Gecko install prompts in a throwaway prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
if [ -n "${QUENLO_KEEP_WINEPREFIX:-}" ]; then
  export WINEPREFIX=$QUENLO_KEEP_WINEPREFIX
  [ -e "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
else
  prefix=$(mktemp -d /tmp/quenlo-wine.XXXXXX)
  export WINEPREFIX=$prefix
  wineboot -i >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1 || true
fi

"$@"
