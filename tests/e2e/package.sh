#!/usr/bin/env bash
# The Debian package as a family gets it: lintian finds no errors or warnings; the
# unpacked package runs as a normal user, colours and saves into that user's pictures
# folder and writes nothing into its installation; then the package installs for real,
# starts from /usr/bin, and purges cleanly. Usage: package.sh PATH/TO/pimbola_*.deb
set -euo pipefail

deb=$(realpath "$1")
work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/user.sh"
for tool in dpkg-deb lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# ---- lintian: errors and warnings fail; what is left shows.
lintian --fail-on error,warning --info "$deb"
echo "ok: lintian reports no errors or warnings"

# ---- the source package too: only there does lintian read debian/copyright's
# licences against the files and the autopkgtest's control.
if command -v dpkg-source >/dev/null; then
  tree=$(realpath "$(dirname "$0")/../..")
  source_dir=$work/source/pimbola-$(cd "$tree" && dpkg-parsechangelog -S Version)
  mkdir -p "$source_dir"
  (cd "$tree" && tar -c --exclude='./build*' --exclude=./.git .) | tar -x -C "$source_dir"
  (cd "$work/source" && dpkg-source -b "$(basename "$source_dir")" >/dev/null)
  lintian --fail-on error,warning --info "$work/source/"*.dsc
  echo "ok: lintian reports no errors or warnings on the source package"
fi

# ---- unpacked into a folder of its own. The user may write there, so that a write
# would happen and show, rather than be refused.
root=$work/root
dpkg-deb -x "$deb" "$root"
[[ $(id -u) -eq 0 ]] && chown -R 65534:65534 "$root"
listing() { (cd "$root" && find . -printf '%p %s %T@ %m\n' | sort); }
before=$(listing)
# The first shipped page is the 600 x 600 house: origin (50, 50) in the view at (184, 16).
house_x=234 house_y=66

make_user_home Bilder # the pictures folder by another name, as a German desktop has it
start_x
(cd / && as_user "$root/usr/bin/pimbola") &
app_pid=$!
find_window
expect "the window has its caption" "$(xdotool getwindowname "$window")" "Pimbola Раскраска"
xdotool mousemove --sync $((X + 700)) $((Y + 790)); sleep 0.3
expect "the first shipped page shows" "$(pixel $((house_x + 300)) $((house_y + 500)))" "0,0,0"
click 118 198                                 # the red swatch
click $((house_x + 300)) $((house_y + 20))    # the sky
xdotool mousemove --sync $((X + 700)) $((Y + 790)); sleep 0.3
expect "the sky is red" "$(pixel $((house_x + 300)) $((house_y + 20)))" "254,1,1"

click 764 780                                 # save, under the proposed name
dialog=$(xdotool search --sync --onlyvisible --name 'Save' | head -n 1)
xdotool windowfocus --sync "$dialog"
sleep 0.5
xdotool key Return
saved="$user_home/Bilder/Pimbola/01 house.bmp"
for _ in $(seq 50); do [[ -s "$saved" ]] && break; sleep 0.1; done
expect "the page is saved in the user's pictures folder under Pimbola/" "$([[ -s "$saved" ]] && echo yes)" "yes"
expect "the saved page has the red sky" \
  "$(convert "$saved" -format '%[fx:int(255*p{300,20}.r)],%[fx:int(255*p{300,20}.g)],%[fx:int(255*p{300,20}.b)]' info:)" \
  "254,1,1"
if [[ $(id -u) -eq 0 ]]; then
  expect "the saved page belongs to the user" "$(stat -c %u "$saved")" "65534"
fi
exit_program
expect "nothing was written under the unpacked package" "$(listing)" "$before"

# ---- installed for real (CI runs as root on a machine of its own).
if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: installing the package needs root"
  exit 0
fi
if dpkg-query -W -f='${Status}' pimbola 2>/dev/null | grep -q "ok installed"; then
  echo "SKIP: pimbola is installed already; not touching it"
  exit 0
fi
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@" >/dev/null; }
apt_get install "$deb"
trap 'apt_get purge pimbola || true; cleanup' EXIT
for f in /usr/bin/pimbola /usr/share/pimbola/readme.txt /usr/share/pimbola/Voices/red.wav \
         "/usr/share/pimbola/Images/01 house.bmp" /usr/share/man/man1/pimbola.1.gz; do
  expect "installed $f" "$([[ -f "$f" ]] && echo yes)" "yes"
done
expect "the desktop entry starts /usr/bin/pimbola with the files opened, and on the whole screen" \
  "$(grep '^Exec=' /usr/share/applications/org.pimbola.Pimbola.desktop | paste -sd' ')" \
  "Exec=/usr/bin/pimbola %F Exec=/usr/bin/pimbola --full-screen"
# "Open with Pimbola": the desktop's database of programs by file type lists it.
for type in image/png image/jpeg image/svg+xml application/pdf; do
  expect "the desktop database offers Pimbola for $type" \
    "$(grep "^$type=" /usr/share/applications/mimeinfo.cache | grep -c 'org\.pimbola\.Pimbola\.desktop')" "1"
done
if command -v gio >/dev/null; then
  expect "gio offers Pimbola for PNG pictures" \
    "$([[ $(gio mime image/png 2>/dev/null | grep -c 'org\.pimbola\.Pimbola\.desktop') -gt 0 ]] && echo yes)" "yes"
fi

rm -rf "$user_home"
make_user_home
(cd / && as_user /usr/bin/pimbola) &
app_pid=$!
find_window
xdotool mousemove --sync $((X + 700)) $((Y + 790)); sleep 0.3
expect "the installed program shows the first shipped page" "$(pixel $((house_x + 300)) $((house_y + 500)))" "0,0,0"
exit_program
# The picture import runs the package's helper from its library folder.
convert -size 300x200 xc:white -fill none -stroke black -strokewidth 4 -draw "circle 150,100 150,20" "$work/ring.png"
chmod 644 "$work/ring.png"
expect "the installed program makes a page of a picture" \
  "$(cd / && as_user /usr/bin/pimbola --add-page "$work/ring.png")" "$user_home/.local/share/pimbola/Images/ring.bmp"

apt_get purge pimbola
trap cleanup EXIT
expect "purged" "$([[ -e /usr/bin/pimbola || -e /usr/share/pimbola || -e /usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/pimbola ]] && echo left || echo gone)" "gone"
echo "1 passed, 0 failed"
