#!/usr/bin/env bash
# The real program in a real X server, driven as a user drives it: pick a colour,
# fill an area, step forward and back, save through the dialog by typing a path
# (then again over that file, and the next click must act),
# and leave with the exit button. Usage: colouring_session.sh PATH/TO/pimbola
set -euo pipefail

program=$1
work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"

# A program folder of its own: two pages, each a black frame around a white area,
# the second with a black bar across it.
make_program_folder "$program" a.bmp
convert -size 200x100 xc:white +antialias -fill black -stroke black \
  -draw "rectangle 0,0 199,99" -fill white -draw "rectangle 6,6 193,93" -fill black -draw "rectangle 0,45 199,55" \
  -type truecolor "BMP3:$work/Images/b.bmp"

start_x
cd "$work"
./pimbola &
app_pid=$!
find_window

# The 200 x 100 page stands centred in the 700 x 700 view at 184, 16: its top-left
# pixel is at client position 434, 316.
page_x=434 page_y=316
click 118 198                        # the red swatch
click $((page_x + 50)) $((page_y + 50))
xdotool mousemove --sync $((X + 700)) $((Y + 780)) # the brush out of the way
sleep 0.3
expect "the area is red" "$(pixel $((page_x + 100)) $((page_y + 30)))" "254,1,1"
expect "the frame stays black" "$(pixel $((page_x + 1)) $((page_y + 1)))" "0,0,0"

click 436 780                        # next page
xdotool mousemove --sync $((X + 700)) $((Y + 780)); sleep 0.3
expect "the next page shows" "$(pixel $((page_x + 100)) $((page_y + 50)))" "0,0,0"
click 396 780                        # back again: the colouring is gone
xdotool mousemove --sync $((X + 700)) $((Y + 780)); sleep 0.3
expect "the first page is white again" "$(pixel $((page_x + 100)) $((page_y + 30)))" "255,255,255"

click 118 598                        # the green swatch
click $((page_x + 50)) $((page_y + 50))
save_as "$work/Save/typed" ""        # a new name: .bmp is added
expect "the saved file exists" "$([[ -s "$work/Save/typed.bmp" ]] && echo yes)" "yes"
expect "the saved page is green" \
  "$(convert "$work/Save/typed.bmp" -format '%[fx:int(255*p{50,30}.r)],%[fx:int(255*p{50,30}.g)],%[fx:int(255*p{50,30}.b)]' info:)" \
  "1,254,0"

# Saving over that file by its full name: Return on a name the dialog's completion
# list offers. The first click afterwards must act.
touch -d '2000-01-01' "$work/Save/typed.bmp"
stale=$(stat -c %Y "$work/Save/typed.bmp")
save_as "$work/Save/typed.bmp" "$stale"
expect "the file is written again" "$([[ $(stat -c %Y "$work/Save/typed.bmp") != "$stale" ]] && echo yes)" "yes"
sleep 0.5
click 436 780                        # next page, once
xdotool mousemove --sync $((X + 700)) $((Y + 780)); sleep 0.3
expect "one click turns the page after saving over a file" "$(pixel $((page_x + 100)) $((page_y + 50)))" "0,0,0"

exit_program
echo "1 passed, 0 failed"
