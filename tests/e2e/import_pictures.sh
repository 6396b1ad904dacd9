#!/usr/bin/env bash
# Pictures become pages on the real X server: one imported by the command without a
# display, one dropped onto the window by another X client, one opened with the program
# as a file manager opens it; each is coloured up to its outline with one click.
# Usage: import_pictures.sh PATH/TO/pimbola PATH/TO/drop_files
set -euo pipefail

program=$1
drop_files=$2
work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"

make_program_folder "$program" m.bmp
# Waits for something to hold (CTest's timeout bounds every wait).
until_true() { until eval "$1"; do sleep 0.1; done; }
# Whether the client pixel at x, y is dark: a page's outline shown there.
dark() { local rgb; rgb=$(pixel "$1" "$2"); [[ ${rgb%%,*} -lt 100 ]]; }
# Soft grey lines on tinted paper, 800 x 600: a ring, and a square in a JPEG.
convert -size 800x600 xc:'#ddd6c4' -fill none -stroke '#303030' -strokewidth 5 \
  -draw "circle 400,300 400,100" "$work/a ring.png"
convert -size 800x600 xc:'#e4e4e4' -fill none -stroke '#202020' -strokewidth 3 \
  -draw "rectangle 150,100 650,500" -quality 70 "$work/b square.jpg"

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
click 118 198                        # the red swatch
click $((page_x + 350)) $((page_y + 262))
away
expect "the ring's inside is red up to its outline" "$(pixel $((page_x + 350 + 168)) $((page_y + 262)))" "254,1,1"
expect "outside the ring is not" "$(pixel $((page_x + 350 + 185)) $((page_y + 262)))" "255,255,255"

# On to the next page, not coloured yet: a finished import then shows its first page
# (a coloured one would stay on screen).
click 436 780
# The drop: the pointer over the page, the other client drops the JPEG there.
xdotool mousemove --sync $((X + page_x + 350)) $((Y + page_y + 262))
expect "the window takes the drop" "$("$drop_files" "$work/b square.jpg")" "dropped"
until_true '[[ -s "$work/Images/b square.bmp" ]]'
# Its page (700 x 525 too) is shown: the square runs from page 131, 87 to 569, 437.
until_true "dark $((page_x + 350)) $((page_y + 87))"
click 118 598                        # the green swatch
click $((page_x + 350)) $((page_y + 262))
away
expect "the square's inside is green up to its outline" "$(pixel $((page_x + 137)) $((page_y + 93)))" "1,254,0"
expect "outside the square is not" "$(pixel $((page_x + 120)) $((page_y + 262)))" "255,255,255"

exit_program

# "Open with Pimbola": the file manager starts the program with the picture's path
# (Exec=pimbola %F), after any options of Qt's own. The window opens, the picture
# becomes a page as a dropped one does, and that page shows.
convert -size 800x600 xc:'#e8e0d0' -fill none -stroke '#282828' -strokewidth 4 \
  -draw "polygon 400,120 650,480 150,480" "$work/c triangle.png"
./pimbola -style fusion "c triangle.png" &
app_pid=$!
find_window
until_true '[[ -s "$work/Images/c triangle.bmp" ]]'
# Its page (700 x 525) is shown: the triangle's corners at page 350, 105; 569, 420; 131, 420.
until_true "dark $((page_x + 350)) $((page_y + 420))"
expect "no message came: Qt took its own options" "$(xdotool search --onlyvisible --name '^Pimbola$' | wc -l)" "0"
click 118 118                        # the yellow swatch
click $((page_x + 350)) $((page_y + 330))
away
expect "the triangle's inside is yellow up to its outline" "$(pixel $((page_x + 215)) $((page_y + 330)))" "254,253,0"
expect "outside the triangle is not" "$(pixel $((page_x + 120)) $((page_y + 330)))" "255,255,255"
exit_program

# A picture that takes the helper minutes to draw: the window closes all the same, and
# no helper is left; nor when the program is ended by SIGTERM, nor by SIGKILL, which
# leaves it no time to end them itself.
{
  printf "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'><path fill='none' stroke='black' stroke-width='9' d='M 0 0"
  seq 200000 | awk '{ printf " L %d %d", ($1 * 7919) % 1000, ($1 * 104729) % 1000 }'
  printf "'/></svg>"
} > "$work/tangle.svg"
helpers() { pgrep -f "^$work/pimbola-import" | wc -l; }
# A helper's CPU time in clock ticks (fields 14 and 15 of its stat), 0 when there is none.
helper_ticks() {
  local pid
  pid=$(pgrep -f "^$work/pimbola-import" | head -n 1)
  [[ -n "$pid" ]] && awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$pid/stat" 2>/dev/null || echo 0
}
while_drawing() { # starts the program, drops the SVG, waits until its helper is well inside the drawing
  ./pimbola &
  app_pid=$!
  find_window
  xdotool mousemove --sync $((X + page_x + 350)) $((Y + page_y + 262))
  "$drop_files" "$work/tangle.svg" >/dev/null
  until_true '[[ $(helper_ticks) -ge 10 ]]'
}
ended() { # waits for the program to end, then for its helpers
  wait "$app_pid" 2>/dev/null || true
  app_pid=
  until_true '[[ $(helpers) -eq 0 ]]'
  echo "ended, $(helpers) helpers"
}
while_drawing
click 916 780                        # the exit button
expect "the window closes and leaves no helper" "$(ended)" "ended, 0 helpers"
while_drawing
kill -TERM "$app_pid"
expect "SIGTERM ends the program and its helpers" "$(ended)" "ended, 0 helpers"
while_drawing
kill -KILL "$app_pid"
expect "a helper ends once the program was killed outright" "$(ended)" "ended, 0 helpers"
echo "1 passed, 0 failed"
