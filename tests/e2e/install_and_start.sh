#!/usr/bin/env bash
# Installs the built program into a fresh prefix and starts the installed launcher in
# a real X server: the desktop files are in place and the first shipped page shows.
# Usage: install_and_start.sh BUILD_DIR
set -euo pipefail

build=$1
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

prefix=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
expect() {
  if [[ "$2" != "$3" ]]; then echo "FAIL: $1: got $2, expected $3"; exit 1; fi
  echo "ok: $1"
}

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/pimbola share/pimbola/pimbola share/pimbola/readme.txt share/pimbola/Voices/red.wav \
         "share/pimbola/Images/01 house.bmp" share/applications/org.pimbola.Pimbola.desktop \
         share/metainfo/org.pimbola.Pimbola.metainfo.xml share/icons/hicolor/32x32/apps/org.pimbola.Pimbola.png; do
  expect "installed $f" "$([[ -e "$prefix/$f" ]] && echo yes)" "yes"
done
expect "the Save folder is writable" "$([[ -d "$prefix/share/pimbola/Save" && -w "$prefix/share/pimbola/Save" ]] && echo yes)" "yes"
expect "the desktop entry starts the launcher" \
  "$(grep '^Exec=' "$prefix/share/applications/org.pimbola.Pimbola.desktop")" "Exec=$prefix/bin/pimbola"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.pimbola.Pimbola.desktop"
  echo "ok: the desktop entry validates"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.pimbola.Pimbola.metainfo.xml" >/dev/null
  echo "ok: the AppStream metadata validates"
fi

exec 3< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
read -r display <&3
xvfb_pid=$(pgrep -n Xvfb)
export DISPLAY=":$display"

# Started from elsewhere, as a desktop starts it.
(cd / && exec "$prefix/bin/pimbola") &
app_pid=$!
window=$(xdotool search --sync --onlyvisible --name 'Pimbola Раскраска' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 0.5
xdotool mousemove --sync $((X + 700)) $((Y + 790))
sleep 0.3
import -window root "$prefix/shot.png"
pixel() {
  convert "$prefix/shot.png" -format "%[fx:int(255*p{$((X + $1)),$((Y + $2))}.r)],%[fx:int(255*p{$((X + $1)),$((Y + $2))}.g)],%[fx:int(255*p{$((X + $1)),$((Y + $2))}.b)]" info:
}
# The first page is the 600 x 600 house: origin (50, 50) in the view at (184, 16).
expect "the first page's ground line shows" "$(pixel $((234 + 300)) $((66 + 500)))" "0,0,0"
expect "the sky is white" "$(pixel $((234 + 300)) $((66 + 20)))" "255,255,255"
expect "the window has its caption" "$(xdotool getwindowname "$window")" "Pimbola Раскраска"

xdotool mousemove --sync $((X + 916)) $((Y + 780)) click 1 # the exit button
status=0
wait "$app_pid" || status=$?
app_pid=
expect "the program ends with code 0" "$status" "0"
echo "1 passed, 0 failed"
