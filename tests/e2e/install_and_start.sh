#!/usr/bin/env bash
# Installs the built program into a fresh prefix and starts it from there in a real X
# server as a normal user: the layout is the package's, the desktop files validate,
# and the first shipped page shows. Usage: install_and_start.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
prefix=$work/prefix
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user.sh"

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/pimbola share/pimbola/readme.txt share/pimbola/Voices/red.wav \
         "share/pimbola/Images/01 house.bmp" share/applications/org.pimbola.Pimbola.desktop \
         share/metainfo/org.pimbola.Pimbola.metainfo.xml share/icons/hicolor/32x32/apps/org.pimbola.Pimbola.png \
         share/man/man1/pimbola.1; do
  expect "installed $f" "$([[ -f "$prefix/$f" ]] && echo yes)" "yes"
done
expect "no program folder under share" "$(ls "$prefix/share/pimbola")" "$(printf 'Images\nVoices\nreadme.txt')"
expect "the desktop entry starts the executable with the files opened, and on the whole screen" \
  "$(grep '^Exec=' "$prefix/share/applications/org.pimbola.Pimbola.desktop" | paste -sd' ')" \
  "Exec=$prefix/bin/pimbola %F Exec=$prefix/bin/pimbola --full-screen"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.pimbola.Pimbola.desktop"
  echo "ok: the desktop entry validates"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.pimbola.Pimbola.metainfo.xml" >/dev/null
  echo "ok: the AppStream metadata validates"
fi

make_user_home
start_x
# Started from elsewhere, as a desktop starts it.
(cd / && as_user "$prefix/bin/pimbola") &
app_pid=$!
find_window
xdotool mousemove --sync $((X + 700)) $((Y + 790)) # the brush out of the way
sleep 0.3
# The first page is the 600 x 600 house: origin (50, 50) in the view at (184, 16).
expect "the first page's ground line shows" "$(pixel $((234 + 300)) $((66 + 500)))" "0,0,0"
expect "the sky is white" "$(pixel $((234 + 300)) $((66 + 20)))" "255,255,255"
expect "the window has its caption" "$(xdotool getwindowname "$window")" "Pimbola Раскраска"

exit_program

# A picture made into a page by the installed program, whose import helper lives in
# the library folder, not beside it: the page lands in the user's own pages folder.
convert -size 300x200 xc:white -fill none -stroke black -strokewidth 4 -draw "circle 150,100 150,20" "$work/ring.png"
chmod 644 "$work/ring.png"
page=$(cd / && as_user "$prefix/bin/pimbola" --add-page "$work/ring.png")
expect "the installed program imports a picture" "$page" "$user_home/.local/share/pimbola/Images/ring.bmp"
expect "the page is there" "$([[ -f "$page" ]] && echo yes)" "yes"
echo "1 passed, 0 failed"
