#!/usr/bin/env bash
# The real program in a real X server, driven as a user drives it: pick a colour,
# fill an area, step forward and back, save through the dialog by typing a path,
# and leave with the exit button. Usage: colouring_session.sh PATH/TO/pimbola
set -euo pipefail

program=$1
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A program folder of its own: two pages, each a black frame around a white area,
# the second with a black bar across it.
mkdir -p "$work/Images" "$work/Voices" "$work/Save"
cp "$program" "$work/pimbola"
echo "Pimbola" > "$work/readme.txt"
convert -size 200x100 xc:white +antialias -fill none -stroke black -strokewidth 4 \
  -draw "rectangle 2,2 197,97" -type truecolor "BMP3:$work/Images/a.bmp"
convert -size 200x100 xc:white +antialias -fill black -stroke black \
  -draw "rectangle 0,0 199,99" -fill white -draw "rectangle 6,6 193,93" -fill black -draw "rectangle 0,45 199,55" \
  -type truecolor "BMP3:$work/Images/b.bmp"

# A display of our own.
exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
read -r display <&3
xvfb_pid=$(pgrep -n Xvfb)
export DISPLAY=":$display"

cd "$work"
./pimbola &
app_pid=$!

window=$(xdotool search --sync --onlyvisible --name 'Pimbola Раскраска' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y of the client area
sleep 0.5

pixel() { # colour on screen at client position x y, as "r,g,b"
  import -window root "$work/shot.png"
  convert "$work/shot.png" -format "%[fx:int(255*p{$((X + $1)),$((Y + $2))}.r)],%[fx:int(255*p{$((X + $1)),$((Y + $2))}.g)],%[fx:int(255*p{$((X + $1)),$((Y + $2))}.b)]" info:
}
click() {
  xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
  sleep 0.3
}
expect() { # what, actual, expected
  if [[ "$2" != "$3" ]]; then echo "FAIL: $1: got $2, expected $3"; exit 1; fi
  echo "ok: $1"
}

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
click 764 780                        # save
dialog=$(xdotool search --sync --onlyvisible --name 'Save' | head -n 1)
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$work/Save/typed"
xdotool key Return
for _ in $(seq 50); do [[ -s "$work/Save/typed.bmp" ]] && break; sleep 0.1; done
expect "the saved file exists" "$([[ -s "$work/Save/typed.bmp" ]] && echo yes)" "yes"
expect "the saved page is green" \
  "$(convert "$work/Save/typed.bmp" -format '%[fx:int(255*p{50,30}.r)],%[fx:int(255*p{50,30}.g)],%[fx:int(255*p{50,30}.b)]' info:)" \
  "1,254,0"

click 916 780                        # exit
status=0
wait "$app_pid" || status=$?
app_pid=
expect "the program ends with code 0" "$status" "0"
echo "1 passed, 0 failed"
