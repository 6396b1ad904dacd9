# Shared by the end-to-end scripts: a private X server, checks, and screen pixels.
# Sourced; the script sets "work" (a folder of its own) and "app_pid" when it starts one.
# start_x (scripts/lib/x_server.sh) starts the server; cleanup stops it on exit.

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/x_server.sh"

app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  stop_x
  rm -rf "$work"
}
trap cleanup EXIT

expect() { # what, actual, expected
  if [[ "$2" != "$3" ]]; then echo "FAIL: $1: got $2, expected $3"; exit 1; fi
  echo "ok: $1"
}

# The colour on screen at a client position, as "r,g,b".
pixel() {
  import -window root "$work/shot.png"
  convert "$work/shot.png" -format "%[fx:int(255*p{$((X + $1)),$((Y + $2))}.r)],%[fx:int(255*p{$((X + $1)),$((Y + $2))}.g)],%[fx:int(255*p{$((X + $1)),$((Y + $2))}.b)]" info:
}

# Moves the pointer, and the brush with it, below the page: a pixel then read on the
# page is the page's.
away() {
  xdotool mousemove --sync $((X + 700)) $((Y + 780))
  sleep 0.3
}

click() { # client x y
  xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
  sleep 0.3
}

# Saves through the dialog: clicks the save button (at its client position, as laid
# out unless given), types a path over the proposed name and presses Return, then
# waits until the file's modification time differs from the given one.
save_as() { # path, stale modification time, [button x, y]
  click "${3:-764}" "${4:-780}"
  local dialog
  dialog=$(xdotool search --sync --onlyvisible --name 'Save' | head -n 1)
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$1"
  sleep 0.5
  xdotool key Return
  local file="${1%.bmp}.bmp"
  for _ in $(seq 50); do [[ $(stat -c %Y "$file" 2>/dev/null) != "$2" ]] && break; sleep 0.1; done
}

# Clicks the exit button (at its client position, as laid out unless given) and checks
# that the program ends with code 0.
exit_program() { # [button x, y]
  click "${1:-916}" "${2:-780}"
  local status=0
  wait "$app_pid" || status=$?
  app_pid=
  expect "the program ends with code 0" "$status" "0"
}

# A program folder of its own in "$work": the program, empty Voices and Save, a short
# about text, and one page at Images/NAME: a black frame around a white 200 x 100 area.
make_program_folder() { # program (its import helper beside it goes along), page name
  mkdir -p "$work/Images" "$work/Voices" "$work/Save"
  cp "$1" "$work/pimbola"
  cp "$(dirname "$1")/pimbola-import" "$work/"
  echo "Pimbola" > "$work/readme.txt"
  convert -size 200x100 xc:white +antialias -fill none -stroke black -strokewidth 4 \
    -draw "rectangle 2,2 197,97" -type truecolor "BMP3:$work/Images/$2"
}
