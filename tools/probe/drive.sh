# Shell helpers that drive Quenlo.exe under Wine as a user would, shared by the end-to-end
# tests, the headless demo and the drawing benchmark. Source it after setting PROBE_EXE (the
# path of quenlo-probe.exe); needs xdotool and a display.
DRIVE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# MAIN, SKETCHPAD_CAPTION, BOX, NOTICE, LOG_BOX, ...: the captions and control ids.
source "$DRIVE_DIR/captions_and_ids.sh"

# probe ARGS...: quenlo-probe's output without Wine's carriage returns; its exit status.
probe() {
  local out status
  out=$(wine "$PROBE_EXE" "$@" 2>/dev/null)
  status=$?
  [ -n "$out" ] && printf '%s\n' "${out//$'\r'/}"
  return $status
}

# focus_x_window CAPTION: the keyboard focus to the X window of the Wine window with exactly
# this caption (without a window manager nobody else gives it); keys from xdotool go there.
focus_x_window() {
  local xwindow
  xwindow=$(xdotool search --name "^$1\$" 2>/dev/null | tail -n 1)
  [ -n "$xwindow" ] && timeout 5 xdotool windowfocus --sync "$xwindow" 2>/dev/null
  return 0
}

# enter_on_box TEXT: presses Enter on the message box ($BOX) that shows TEXT until it is
# gone (the first press may come before the box has the focus). Another box may follow it.
# Status 1 when it stays.
enter_on_box() {
  local try
  for try in 1 2 3 4 5; do
    focus_x_window "$BOX"
    xdotool key Return
    local end=$((SECONDS + 3))
    while [ $SECONDS -lt $end ]; do
      [ "$(probe text "$BOX" $MESSAGE_TEXT 0)" != "$1" ] && return 0
      sleep 0.2
    done
  done
  return 1
}

# preview_geometry: the visible top-level X window of the program that has no name, the
# preview window, as "X=.. Y=.. WIDTH=.. HEIGHT=.." (its client area) for eval; status 1
# when it is not shown.
preview_geometry() {
  local id
  for id in $(xdotool search --onlyvisible --classname 'quenlo.exe' 2>/dev/null); do
    if [ -z "$(xdotool getwindowname "$id" 2>/dev/null)" ]; then
      xdotool getwindowgeometry --shell "$id" | tr '\n' ' '
      return 0
    fi
  done
  return 1
}

# open_size_dialog_by_menu: shows the preview and opens the drawing-size dialog from its
# right-button menu, as a user does: the menu opens at the pointer, and Up from no selection
# is its last item, "绘画尺寸…". Status 1 when no dialog opens.
open_size_dialog_by_menu() {
  if [ "$(probe checked "$MAIN" $PREVIEW_BOX)" != 1 ]; then
    probe click "$MAIN" $PREVIEW_BOX || return 1
  fi
  local try
  for try in $(seq 50); do
    preview_geometry >/dev/null && break
    sleep 0.2
  done
  eval "$(preview_geometry)" || return 1
  for try in 1 2 3; do
    xdotool mousemove $((X + 20)) $((Y + 20)) click 3
    sleep 0.5  # keys reach the menu only once it is up; the wait below is the check
    xdotool key Up Return
    probe wait "$SIZE_DIALOG" 5 >/dev/null && return 0
  done
  return 1
}

# choose_in_file_dialog TEXT: clicks "画像を読み込む", waits for the open-file dialog, types TEXT
# into its name box as a user does and presses Enter. Status 1 when no dialog opens.
choose_in_file_dialog() {
  probe click "$MAIN" $LOAD_BUTTON >/dev/null
  local dialog= try
  for try in $(seq 100); do
    dialog=$(xdotool search --onlyvisible --name '^(Open|打开)$' 2>/dev/null | head -1)
    [ -n "$dialog" ] && break
    sleep 0.2
  done
  [ -n "$dialog" ] || return 1
  # The name goes into the dialog's file name box (control id 1148) as its text and the
  # dialog's OK button (id 1) is clicked, as a user's typing and Enter would: typed keys
  # need the X keyboard focus and, for characters outside the keymap, a remapped key, and
  # both lose characters on a loaded machine. Typing is the fallback for a dialog whose box
  # cannot be reached that way.
  local caption
  caption=$(xdotool getwindowname "$dialog" 2>/dev/null)
  if [ -n "$caption" ] && probe set-text "$caption" 1148 "$1" &&
    [ "$(probe text "$caption" 1148)" = "$1" ]; then
    probe click "$caption" 1 >/dev/null
    return 0
  fi
  # A dialog is shown once it has set its focus (on the name box): typing goes there, once
  # its X window has the keyboard (without a window manager nobody else gives it).
  timeout 5 xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool type --delay 20 "$1"
  xdotool key Return
}

# forget_quenlo_settings: removes the settings file that Quenlo.exe writes when it closes
# (%APPDATA%\Quenlo\settings.ini in the Wine prefix), so that the next start begins with the
# main window's initial settings whatever an earlier test typed in.
forget_quenlo_settings() {
  local users="${WINEPREFIX:-$HOME/.wine}/drive_c/users"
  [ -d "$users" ] || return 0
  find "$users" -ipath '*/quenlo/settings.ini' -delete 2>/dev/null
  return 0
}

# hold_pointer_at X Y: the cursor at screen position X,Y and the X pointer held there (see
# hold_pointer.py) until release_pointer; sets HOLD_PID. The X pointer goes there first: Wine
# takes the cursor back to the X pointer's position on some window events. Status 1 when the
# pointer cannot be held.
hold_pointer_at() {
  local flag
  flag=$(mktemp /tmp/quenlo-hold.XXXXXX)
  xdotool mousemove "$1" "$2"
  /usr/bin/python3 "$DRIVE_DIR/hold_pointer.py" 600 >"$flag" &
  HOLD_PID=$!
  local end=$((SECONDS + 10))
  until grep -qs held "$flag"; do
    if [ $SECONDS -ge $end ]; then rm -f "$flag"; return 1; fi
    sleep 0.2
  done
  rm -f "$flag"
  probe cursor "$1" "$2"
}
release_pointer() {
  [ -n "${HOLD_PID:-}" ] || return 0
  kill "$HOLD_PID" 2>/dev/null
  wait "$HOLD_PID" 2>/dev/null
  HOLD_PID=
}
