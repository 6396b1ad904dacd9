#!/usr/bin/env bash
# A picture becomes a page on the real X server: imported by the command without a
# display, then shown first and coloured up to its outline with one click. (Drops
# are driven with real drop events in the widget tests.)
# Usage: import_pictures.sh PATH/TO/pimbola
set -euo pipefail

program=$1
work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"

mkdir -p "$work/Images" "$work/Voices" "$work/Save"
cp "$program" "$work/pimbola"
echo "Pimbola" > "$work/readme.txt"
convert -size 200x100 xc:white +antialias -fill none -stroke black -strokewidth 4 \
  -draw "rectangle 2,2 197,97" -type truecolor "BMP3:$work/Images/m.bmp"
# Soft grey lines on tinted paper, 800 x 600: a ring.
convert -size 800x600 xc:'#ddd6c4' -fill none -stroke '#303030' -strokewidth 5 \
  -draw "circle 400,300 400,100" "$work/a ring.png"

# The command, with no display at all.
status=0
out=$(cd "$work" && env -u DISPLAY XDG_RUNTIME_DIR="$work" ./pimbola --add-page "$work/a ring.png") || status=$?
expect "the command succeeds" "$status" "0"
expect "the command names the new page" "$out" "$work/Images/a ring.bmp"

start_x
cd "$work"
./pimbola &
app_pid=$!
find_window

# The 700 x 525 page fills the view's width: its top-left pixel is at client 184, 103
# (the view is at 184, 16; the page is 87 rows down in it). The ring's middle is at
# page 350, 262; its outline 175 pixels out.
page_x=184 page_y=103
away() { xdotool mousemove --sync $((X + 700)) $((Y + 780)); sleep 0.3; }
click 118 198                        # the red swatch
click $((page_x + 350)) $((page_y + 262))
away
expect "the ring's inside is red up to its outline" "$(pixel $((page_x + 350 + 168)) $((page_y + 262)))" "254,1,1"
expect "outside the ring is not" "$(pixel $((page_x + 350 + 185)) $((page_y + 262)))" "255,255,255"

exit_program
echo "1 passed, 0 failed"
