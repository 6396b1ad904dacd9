#!/usr/bin/env bash
# The window on screens too small for it as laid out (966 x 806 and a frame): at
# 1366 x 768 under a window manager with a panel along the bottom, and at 1024 x 768
# with neither. It is scaled down to the largest size that fits, frame included, and
# works through the window system as at full size: a swatch click and a page click
# colour the area under the pointer, Next turns the page, the about window fits, Save
# writes the very bytes saved at 1920 x 1080 (where nothing is scaled), and Exit ends
# the program. Usage: small_screens.sh PATH/TO/pimbola PATH/TO/desktop
set -euo pipefail

program=$1
desktop=$2
work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }

make_program_folder "$program" a.bmp
cd "$work"
export SDL_AUDIODRIVER=dummy

helpers=() # the window manager and the panel of the screen being tried
stop_helpers() {
  local pid
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  helpers=()
}
trap 'stop_helpers; cleanup' EXIT

# A layout position as the window shows it: its width against the laid-out width
# gives the scale.
at() { awk -v v="$1" -v w="$WIDTH" 'BEGIN { printf "%d", v * w / 966 }'; }
click_at() { click "$(at "$1")" "$(at "$2")"; }
pixel_at() { pixel "$(at "$1")" "$(at "$2")"; }
brush_away() { xdotool mousemove --sync $((X + $(at 700))) $((Y + $(at 780))); sleep 0.3; }

# The program's shown window other than the main one. (Its caption is all Cyrillic,
# which xdotool cannot match without a locale.)
other_window() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$window" | head -n 1 || true; }

# Checks that a window's frame lies in the area the panels leave free; sets outer_w,
# outer_h (the frame's size) and free_w, free_h.
expect_inside() { # what, window
  local left right top bottom fx fy wx wy ww wh
  read -r left right top bottom < <("$desktop" frame "$2")
  read -r fx fy free_w free_h < <("$desktop" workarea)
  read -r wx wy ww wh < <("$desktop" place "$2")
  outer_w=$((left + ww + right)) outer_h=$((top + wh + bottom))
  local inside=no
  if ((wx - left >= fx && wy - top >= fy && wx + ww + right <= fx + free_w && wy + wh + bottom <= fy + free_h)); then
    inside=yes
  fi
  expect "$1: its frame ($((wx - left)), $((wy - top)), $outer_w x $outer_h) lies in the free area ($fx, $fy, $free_w x $free_h)" \
    "$inside" "yes"
}

one_screen() { # screen, "desktop" for a window manager with a panel, name of the saved page
  echo "-- $1 ${2:-}"
  start_x "$1"
  if [[ "$2" == desktop ]]; then
    openbox >/dev/null 2>&1 &
    helpers+=($!)
    "$desktop" panel 40 &
    helpers+=($!)
    local full=${1#*x}
    full=${full%x*}
    for _ in $(seq 50); do
      [[ $("$desktop" workarea | cut -d' ' -f4) == $((full - 40)) ]] && break
      sleep 0.1
    done
  fi
  ./pimbola &
  app_pid=$!
  find_window
  read -r X Y WIDTH HEIGHT < <("$desktop" place "$window")
  expect_inside "the main window" "$window"
  if [[ "$1" == 1920x* ]]; then
    expect "the window as laid out" "${WIDTH}x$HEIGHT" "966x806"
  else
    expect "the window is scaled down" "$((WIDTH < 966 && HEIGHT < 806))" "1"
    expect "as large as fits" "$((outer_w >= free_w - 1 || outer_h >= free_h - 1))" "1"
  fi

  # The 200 x 100 page stands centred in the view: its top-left pixel at 434, 316.
  click_at 118 198 # the red swatch
  click_at 484 366
  brush_away
  expect "the area under the pointer is red" "$(pixel_at 534 346)" "254,1,1"
  click_at 436 780 # the next page: the only one, so the same page afresh
  brush_away
  expect "Next shows the page afresh" "$(pixel_at 534 346)" "255,255,255"

  click_at 624 780 # the about window
  local help=
  for _ in $(seq 50); do
    help=$(other_window)
    [[ -n "$help" ]] && break
    sleep 0.1
  done
  sleep 0.5
  expect_inside "the about window" "$help"
  local hx hy
  read -r hx hy _ < <("$desktop" place "$help")
  xdotool mousemove --sync $((hx + $(at 698))) $((hy + $(at 491))) click 1 # its Exit
  for _ in $(seq 50); do [[ -z "$(other_window)" ]] && break; sleep 0.1; done
  expect "the about window's Exit closes it" "$(other_window)" ""

  click_at 118 198
  click_at 484 366
  save_as "$work/Save/$3" "" "$(at 764)" "$(at 780)"
  expect "the page is saved" "$([[ -s "$work/Save/$3" ]] && echo yes)" "yes"
  exit_program "$(at 916)" "$(at 780)"
  stop_helpers
  stop_x
}

one_screen 1920x1080x24 "" full.bmp
one_screen 1366x768x24 desktop laptop.bmp
one_screen 1024x768x24 "" small.bmp
for saved in laptop small; do
  expect "the page saved from the $saved screen is the one saved at full size" \
    "$(cmp -s "$work/Save/full.bmp" "$work/Save/$saved.bmp" && echo same)" "same"
done
echo "1 passed, 0 failed"
