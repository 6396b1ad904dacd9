# A private X server for scripts that show windows. Sourced.
# start_x [SCREEN]: starts Xvfb on a display number it picks itself, waits until it
# accepts clients, exports DISPLAY and sets xvfb_pid to that server and no other.
# stop_x: stops it (call it from the script's EXIT trap).
# find_window: waits for the main window and sets window and X, Y: its client area.

xvfb_pid=
xvfb_dir=

start_x() {
  local screen=${1:-1280x1024x24} display=
  xvfb_dir=$(mktemp -d)
  mkfifo "$xvfb_dir/display"
  # Xvfb writes the display number to fd 3 once it is ready; $! is Xvfb itself.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$xvfb_dir/display" 2>"$xvfb_dir/log" &
  xvfb_pid=$!
  read -r display <"$xvfb_dir/display" || true
  if [[ -z "$display" ]]; then
    echo "Xvfb did not start:" >&2
    cat "$xvfb_dir/log" >&2
    stop_x
    return 1
  fi
  export DISPLAY=":$display"
}

stop_x() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  fi
  [[ -n "$xvfb_dir" ]] && rm -rf "$xvfb_dir"
  xvfb_dir=
}

find_window() {
  # Matched by its Latin start: xdotool searches the old WM_NAME, which Qt writes in
  # the program's locale, and without one (a fresh system's root has none) the
  # Cyrillic part never matches.
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Pimbola ' | head -n 1)
  [[ -n "$window" ]] || { echo "FAIL: the main window never showed" >&2; return 1; }
  # The window is mapped first and centred after: its place is read once it holds still.
  local place= last=
  for _ in $(seq 50); do
    sleep 0.2
    place=$(xdotool getwindowgeometry --shell "$window")
    [[ "$place" == "$last" ]] && break
    last=$place
  done
  eval "$place"
}
