#!/usr/bin/env bash
# The child's full screen (pimbola --full-screen) under a window manager with a panel
# along the bottom, at 1920 x 1080 and 1366 x 768: the window covers the screen, panel
# too, with its layout scaled by the screen's height against the window's (1080 / 806)
# and centred on the window's own colour; clicks colour the page as in the normal
# window and the saved page is the normal window's byte for byte; the about window and
# the save and print dialogs open above it. The window manager's close, Alt+F4, Escape, Ctrl+Q
# and a click on Exit leave it running; Exit held for 1 s and let go does too; Exit
# held for 2.5 s ends it with code 0. Meanwhile the screen saver is held off through
# a service of the test's own on a private session bus, and let go at the end.
# Usage: full_screen.sh PATH/TO/pimbola PATH/TO/desktop PATH/TO/screen_saver
set -euo pipefail

program=$1
desktop=$2
screen_saver=$3
work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
command -v dbus-daemon >/dev/null || { echo "SKIP: dbus-daemon is not installed"; exit 77; }

make_program_folder "$program" a.bmp
cd "$work"
export SDL_AUDIODRIVER=dummy

helpers=() # the window manager, the panel, the bus and its screen saver
stop_helpers() {
  local pid
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  helpers=()
}
trap 'stop_helpers; cleanup' EXIT

# A layout position as the full screen shows it: scaled by the screen's height against
# the window's, the layout centred across.
sx() { awk -v v="$1" -v w="$SCREEN_W" -v h="$SCREEN_H" 'BEGIN { f = h / 806; s = int(966 * f + 0.5); printf "%d", int((w - s) / 2) + int(v * f + 0.5) }'; }
sy() { awk -v v="$1" -v h="$SCREEN_H" 'BEGIN { printf "%d", int(v * h / 806 + 0.5) }'; }
click_at() { click "$(sx "$1")" "$(sy "$2")"; }
pixel_at() { pixel "$(sx "$1")" "$(sy "$2")"; }
brush_away() { xdotool mousemove --sync $((X + $(sx 700))) $((Y + $(sy 780))); sleep 0.3; }
# The first and last columns of a screen row that are not the window's own colour.
ink_span() { # row
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "${SCREEN_W}x1+0+$1" -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 && $0 !~ /#EFEFEF/ { if (first == "") first = $1; last = $1 } END { print first, last }'
}
# Waits until a command succeeds; a generous limit, for a busy machine.
wait_until() { for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done; return 1; }
drawn() { [[ "$(pixel_at 123 43)" == "16,15,14" ]]; } # the black swatch shows where the scale puts it
running() { kill -0 "$app_pid" 2>/dev/null && echo yes || echo no; }

# The program's shown window other than the main one.
other_window() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$window" | head -n 1 || true; }
wait_other_window() {
  other=
  shown() { other=$(other_window); [[ -n "$other" ]]; }
  wait_until shown || true
  sleep 0.5
}
# Whether a window stands above the main window in the window manager's stacking.
above_main() { # window
  "$desktop" stacking | awk -v main="$window" -v w="$1" '$1 == main { m = NR } $1 == w { o = NR } END { print (o > m && m) ? "yes" : "no" }'
}

# Holds Exit down with the mouse for the seconds given, then lets go.
hold_exit() { # seconds
  xdotool mousemove --sync $((X + $(sx 916))) $((Y + $(sy 780))) mousedown 1
  sleep "$1"
  xdotool mouseup 1
  released=$(date +%s.%N)
}

# A private session bus with the screen saver service on it.
dbus-daemon --session --nofork --print-address=3 3>"$work/bus" &
helpers+=($!)
wait_until test -s "$work/bus" || true
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
"$screen_saver" >"$work/screen_saver.log" &
helpers+=($!)
wait_until grep -qx ready "$work/screen_saver.log" || true
expect "the screen saver service is on the bus" "$(head -n 1 "$work/screen_saver.log")" "ready"

start_desktop() { # screen
  start_x "$1"
  SCREEN_W=${1%%x*}
  SCREEN_H=${1#*x}
  SCREEN_H=${SCREEN_H%x*}
  openbox >/dev/null 2>&1 &
  desktop_helpers=($!)
  "$desktop" panel 40 &
  desktop_helpers+=($!)
  panel_up() { [[ $("$desktop" workarea | cut -d' ' -f4) == $((SCREEN_H - 40)) ]]; }
  wait_until panel_up || true
}
stop_desktop() {
  local pid
  for pid in "${desktop_helpers[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  stop_x
}

start_full_screen() {
  ./pimbola --full-screen &
  app_pid=$!
  find_window
  covers() {
    read -r X Y WIDTH HEIGHT < <("$desktop" place "$window")
    [[ "$X,$Y ${WIDTH}x$HEIGHT" == "0,0 ${SCREEN_W}x$SCREEN_H" ]]
  }
  wait_until covers || true
  expect "the window covers the screen" "$X,$Y ${WIDTH}x$HEIGHT" "0,0 ${SCREEN_W}x$SCREEN_H"
  brush_away
  wait_until drawn || true
  expect "the black swatch shows where the scale puts it" "$(pixel_at 123 43)" "16,15,14"
}

# The layout's width on screen, from the left edge of the swatches (at 8) to the right
# edge of Exit (at 961) along the bottom row, against the laid-out width: the scale,
# to a pixel either end.
check_scale() {
  xdotool mousemove --sync $((X + $(sx 600))) $((Y + $(sy 100))) # the brush onto the page
  sleep 0.3
  local first last
  read -r first last < <(ink_span "$(sy 790)")
  expect "scaled by the screen's height against the window's ($SCREEN_H / 806)" \
    "$(awk -v a="$first" -v b="$last" -v h="$SCREEN_H" 'BEGIN { d = (b + 1 - a) - 953 * h / 806; print (d < 0 ? -d : d) <= 2 ? "yes" : "no: " b + 1 - a " pixels" }')" "yes"
  expect "the layout is centred" \
    "$(awk -v a="$first" -v b="$last" -v w="$SCREEN_W" -v h="$SCREEN_H" 'BEGIN { l = a - 8 * h / 806; r = w - 1 - b - 5 * h / 806; d = l - r; print (d < 0 ? -d : d) <= 2 ? "yes" : "no: " l " and " r }')" "yes"
}

# Red into the page's frame, then the page is checked where the layout puts it.
colour_page() {
  click_at 118 198 # the red swatch
  click_at 484 366
  brush_away
  expect "the area under the pointer is red" "$(pixel_at 534 346)" "254,1,1"
}

leave_by_holding() {
  hold_exit 2.5
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  expect "Exit held for 2.5 s ends the program with code 0" "$status" "0"
  echo "measured: ended $(awk -v r="$released" -v n="$(date +%s.%N)" 'BEGIN { printf "%.2f", n - r }') s after the release, or before it"
}

echo "-- 1920x1080: the normal window, for the page it saves"
start_desktop 1920x1080x24
./pimbola &
app_pid=$!
find_window
click 118 198
click 484 366
save_as "$work/Save/normal.bmp" ""
exit_program

echo "-- 1920x1080: the full screen"
start_full_screen
wait_until grep -q '^Inhibit ' "$work/screen_saver.log" || true
expect "the screen saver is held off" "$(grep -c '^Inhibit pimbola ' "$work/screen_saver.log")" "1"
expect "the panel is covered: the window's own colour there" "$(pixel 5 $((SCREEN_H - 5)))" "$(pixel $(($(sx 0) - 20)) 5)"
expect "left of the layout, the window's own colour" "$(pixel $(($(sx 0) - 20)) $((SCREEN_H / 2)))" "239,239,239"
check_scale
colour_page
import -window root "$work/full_screen.png"

click_at 764 780 # Save: the dialog above the full screen
wait_other_window
expect "the save dialog stands above the full screen" "$(above_main "$other")" "yes"
xdotool windowfocus --sync "$other"
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/Save/full.bmp"
sleep 0.5
xdotool key Return
wait_until test -s "$work/Save/full.bmp" || true
expect "the page saved from the full screen is the normal window's" \
  "$(cmp -s "$work/Save/normal.bmp" "$work/Save/full.bmp" && echo same)" "same"

click_at 624 780 # the about window
wait_other_window
expect "the about window stands above the full screen" "$(above_main "$other")" "yes"
read -r hx hy _ < <("$desktop" place "$other")
xdotool mousemove --sync $((hx + $(sy 698))) $((hy + $(sy 491))) click 1 # its Exit, at the same scale
gone() { [[ -z "$(other_window)" ]]; }
wait_until gone || true
expect "the about window's Exit closes it" "$(other_window)" ""

xdotool key ctrl+p # the print dialog
wait_other_window
expect "the print dialog stands above the full screen" "$(above_main "$other")" "yes"
xdotool windowfocus --sync "$other" key Escape
wait_until gone || true
expect "the print dialog closes" "$(other_window)" ""

# The ways a child might leave by accident: none ends the program.
xdotool windowfocus --sync "$window" || true
"$desktop" close "$window"; sleep 0.5
expect "after the window manager's close, still running" "$(running)" "yes"
xdotool key alt+F4; sleep 0.5
expect "after Alt+F4, still running" "$(running)" "yes"
xdotool key Escape; sleep 0.5
expect "after Escape, still running" "$(running)" "yes"
xdotool key ctrl+q; sleep 0.5
expect "after Ctrl+Q, still running" "$(running)" "yes"
click_at 916 780; sleep 0.3
expect "after a click on Exit, still running" "$(running)" "yes"
expect "a click on Exit shows the hint above it" "$(pixel $(($(sx 961) - 6)) $(($(sy 760) - 14)))" "255,255,220"
import -window root "$work/hint.png"
hold_exit 1; sleep 0.5
expect "after Exit held for 1 s and let go, still running" "$(running)" "yes"
expect "and the window still covers the screen" "$("$desktop" place "$window")" "0 0 $SCREEN_W $SCREEN_H"
leave_by_holding
expect "the screen saver is let go" "$(grep -c "^UnInhibit 31337$" "$work/screen_saver.log")" "1"
[[ -n "${PIMBOLA_SCREENSHOTS:-}" ]] && cp "$work/full_screen.png" "$work/hint.png" "$PIMBOLA_SCREENSHOTS/"
stop_desktop

echo "-- 1366x768: the full screen"
start_desktop 1366x768x24
start_full_screen
check_scale
colour_page
leave_by_holding
expect "each start holds the screen saver off and lets it go" \
  "$(grep -c '^Inhibit pimbola ' "$work/screen_saver.log") $(grep -c '^UnInhibit 31337$' "$work/screen_saver.log")" "2 2"
stop_desktop
echo "1 passed, 0 failed"
