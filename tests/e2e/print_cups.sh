#!/usr/bin/env bash
# Ctrl+P through a real print system: a CUPS server of the test's own, with the cups-pdf
# virtual printer as its default queue, and the program in a private X server. A
# coloured page prints as one PDF page with its outline and its colour; a queue that
# refuses jobs gets a message box, and the colouring stays. The server runs as root (CUPS
# runs the cups-pdf backend as root) with an /etc/cups of its own, bind-mounted in a
# mount namespace of its own, so that nothing of the machine's printing is touched.
# Usage: print_cups.sh PATH/TO/pimbola
set -euo pipefail

program=$1
work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[[ $(id -u) -eq 0 ]] || { echo "SKIP: a CUPS server of its own needs root"; exit 77; }
for tool in cupsd lpadmin lpstat cupsreject unshare pdfinfo pdftoppm; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[[ -f $ppd ]] || { echo "SKIP: the cups-pdf printer is not installed"; exit 77; }
if ! unshare --mount --propagation private true 2>/dev/null; then
  echo "SKIP: this machine allows no mount namespace"
  exit 77
fi

# ---- the server: everything it reads and writes in $work. Its filters run as the
# user lp, who must reach the spool folder.
chmod 755 "$work"
mkdir -p "$work"/{etc/ppd,spool/tmp,cache,state,log,printed}
sock=$work/cups.sock
cat >"$work/etc/cupsd.conf" <<EOF
Listen $sock
LogLevel warn
Browsing No
WebInterface No
DefaultPolicy open
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy open>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$work/etc/cups-files.conf" <<EOF
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
CacheDir $work/cache
StateDir $work/state
RequestRoot $work/spool
TempDir $work/spool/tmp
EOF
cat >"$work/etc/cups-pdf.conf" <<EOF
Out $work/printed
AnonDirName $work/printed
Spool $work/cups-pdf
Log $work/log
Grp root
EOF

cupsd_pid=
stop_cups() {
  if [[ -n "$cupsd_pid" ]]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
    cupsd_pid=
  fi
}
trap 'status=$?; [[ $status -eq 0 ]] || tail -n 20 "$work/log/error_log" 2>/dev/null || true; stop_cups; cleanup' EXIT
unshare --mount --propagation private \
  sh -c 'mount --bind "$1" /etc/cups && exec cupsd -f' sh "$work/etc" &
cupsd_pid=$!
export CUPS_SERVER=$sock
for _ in $(seq 100); do lpstat -r 2>/dev/null | grep -q "is running" && break; sleep 0.1; done
lpadmin -p PDF -v cups-pdf:/ -P "$ppd" -E 2>/dev/null
lpadmin -d PDF
expect "the virtual printer is the default queue" "$(lpstat -d)" "system default destination: PDF"

# ---- the program, with a page coloured
make_program_folder "$program" m.bmp
start_x
(cd "$work" && ./pimbola) &
app_pid=$!
find_window
# The 200 x 100 page lies in the middle of the view: its top-left at (434, 316).
page_x=434 page_y=316
click 118 198                        # the red swatch
click $((page_x + 100)) $((page_y + 50))
away
expect "the page is coloured" "$(pixel $((page_x + 100)) $((page_y + 50)))" "254,1,1"

# Ctrl+P, and Print in the dialog. Without a window manager nothing gets the focus by
# itself: the window and then the dialog are given it.
print_page() {
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+p
  local dialog
  dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Print$' | head -n 1)
  [[ -n "$dialog" ]] || { echo "FAIL: the print dialog never showed"; exit 1; }
  xdotool windowfocus --sync "$dialog"
  sleep 0.5
  xdotool key Return
}
printed() { find "$work/printed" -name '*.pdf' | wc -l; }

print_page
for _ in $(seq 300); do [[ $(printed) -eq 1 && -z "$(lpstat -o)" ]] && break; sleep 0.1; done
expect "the print system made one PDF" "$(printed)" "1"
pdf=$(find "$work/printed" -name '*.pdf')
expect "it has one page" "$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')" "1"
pdftoppm -r 50 -png "$pdf" "$work/sheet"
# How many pixels of the sheet are near a colour, and the ink's bounds.
near() { convert "$work/sheet-1.png" -fuzz 20% -fill white +opaque "$1" -fill black -opaque "$1" -negate \
           -format "%[fx:int(w*h*mean)]" info:; }
red=$(near "rgb(254,1,1)") black=$(near "rgb(0,0,0)")
# At 50 dpi the page is 374 x 187 pixels: the inside of its frame is most of that.
expect "the colour put on the page is printed" "$([[ $red -gt 50000 ]] && echo yes || echo "no: $red")" "yes"
expect "and its outline" "$([[ $black -gt 1000 ]] && echo yes || echo "no: $black")" "yes"
expect "the page is centred across the sheet" \
  "$(convert "$work/sheet-1.png" -fuzz 10% -trim -format '%[fx:abs(page.x - (page.width - w - page.x)) <= 2]' info:)" "1"

# ---- a queue that refuses jobs: a message, nothing printed, nothing lost.
cupsreject PDF
print_page
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Pimbola$' | head -n 1)
expect "a message box says the page was not printed" "$([[ -n "$box" ]] && echo yes)" "yes"
import -window "$box" "$work/box.png"
xdotool windowfocus --sync "$box"
xdotool key Return
sleep 0.5
expect "nothing more was printed" "$(printed)" "1"
away
expect "the colouring stays" "$(pixel $((page_x + 100)) $((page_y + 50)))" "254,1,1"

exit_program
echo "1 passed, 0 failed"
