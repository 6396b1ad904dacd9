#!/usr/bin/env bash
# Makes docs/pages.png: every shipped page small, in the order of the page list, under
# its file name. Usage: tools/contact_sheet.sh  (needs ImageMagick)
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
pages=(data/Images/*.bmp)
labelled=()
for page in "${pages[@]}"; do
  name=$(basename "$page" .bmp)
  labelled+=(-label "$name" "$page")
done
montage "${labelled[@]}" -tile 8x -geometry 170x170+8+4 -pointsize 11 -font Liberation-Sans \
  -background white -depth 8 -colorspace Gray PNG8:docs/pages.png
echo docs/pages.png
