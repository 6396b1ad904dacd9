#!/usr/bin/env bash
# The window while a large drop becomes pages, on a private Xvfb: twenty pictures
# (A4 scans, JPEG) and a 200-page PDF dropped at once by another X client, then the
# PDF again, cancelled after 20 pages. bench/drop_probe clicks swatches all along and
# times each answer on screen, and samples the program's resident memory.
# Usage: bench/drop_import.sh BUILD_DIR [SCREENSHOT.png]
set -euo pipefail
build=$(cd "$1" && pwd)
shot=${2:-}
[[ -n "$shot" ]] && shot=$(realpath "$shot")
drop_files=${DROP_FILES:-$build/tests/drop_files}
[[ -x "$drop_files" ]] || { echo "drop_files is missing: build it (tests/e2e/drop_files.cpp) or set DROP_FILES" >&2; exit 1; }

work=$(mktemp -d)
source "$(dirname "$0")/../scripts/lib/x_server.sh"
trap 'stop_x; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work"
mkdir -p "$work/program/Images" "$work/program/Voices" "$work/program/Save" "$work/in"
cp "$build/pimbola" "$build/pimbola-import" "$work/program/"
cp "$build/Images/"* "$work/program/Images/"
echo "Pimbola" > "$work/program/readme.txt"
QT_QPA_PLATFORM=offscreen "$build/bench/import_inputs" pdf "$work/in/book.pdf" 200
for n in $(seq -w 1 20); do
  convert -size 2480x3508 xc:'#eee8d6' -fill none -stroke '#303030' -strokewidth 8 \
    -draw "circle 1240,1754 1240,$((600 + 10#$n * 20))" -draw "rectangle 200,300 2280,3200" \
    -attenuate 0.4 +noise Gaussian -quality 85 "$work/in/scan $n.jpg"
done

start_x 1280x1024x24
probe="$build/bench/drop_probe"
echo "twenty pictures and a 200-page PDF:"
"$probe" ${shot:+--screenshot "$shot"} "$work/program/pimbola" "$drop_files" "$work/in/"*.jpg "$work/in/book.pdf"
echo "the PDF again, Escape after 20 pages:"
"$probe" --cancel-after 20 "$work/program/pimbola" "$drop_files" "$work/in/book.pdf"
