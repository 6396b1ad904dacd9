#!/usr/bin/env bash
# Importing large files, time and peak memory (the process's maximum resident size),
# each against a reference measured in the same run:
#   a 200-page PDF   against pdftoppm drawing the same pages at the same size (1400
#                    pixels on the longer side, grey)
#   a 20000 x 20000 grey PNG and JPEG  against Qt reading the same picture whole
#   grey PNGs of 1000000 x 2000 and 2000 x 1000000 (2 and 4 MB)  the same
# Every figure is the median of RUNS runs of the whole command (start-up included).
# Usage: bench/import_large.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-3}
command -v pdftoppm >/dev/null || { echo "pdftoppm is missing (poppler-utils)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"
inputs="$build/bench/import_inputs"
"$inputs" pdf "$work/book.pdf" 200
"$inputs" png "$work/big.png" 20000
"$inputs" jpeg "$work/big.jpg" 20000
"$inputs" png "$work/wide.png" 1000000 2000
"$inputs" png "$work/tall.png" 2000 1000000
# A program folder of its own: the pages go to its Images/.
mkdir -p "$work/program/Images" "$work/out"
cp "$build/pimbola" "$build/pimbola-import" "$work/program/"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# Runs a command RUNS times; prints "seconds KiB", each the median.
measure() {
  : > "$work/times"
  for _ in $(seq "$runs"); do
    rm -rf "$work/program/Images"/* "$work/out"/*
    /usr/bin/time -f "%e %M" -o "$work/one" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    cat "$work/one" >> "$work/times"
  done
  echo "$(cut -d' ' -f1 "$work/times" | median) $(cut -d' ' -f2 "$work/times" | median)"
}
row() { # name, ours "s KiB", reference name, reference "s KiB"
  read -r os ok <<<"$2"
  read -r rs rk <<<"$4"
  awk -v n="$1" -v os="$os" -v ok="$ok" -v r="$3" -v rs="$rs" -v rk="$rk" 'BEGIN {
    printf "| %s | %.2f | %.0f | %s | %.2f | %.0f | %.2f | %.2f |\n", n, os, ok / 1024, r, rs, rk / 1024, os / rs, ok / rk }'
}

add="$work/program/pimbola --add-page"
echo "| import | s | peak MiB | reference | s | peak MiB | time ratio | memory ratio |"
echo "|---|---:|---:|---|---:|---:|---:|---:|"
row "import/pdf200" "$(measure $add "$work/book.pdf")" \
    "pdftoppm -scale-to 1400 -gray" "$(measure pdftoppm -scale-to 1400 -gray "$work/book.pdf" "$work/out/p")"
row "import/png20000" "$(measure $add "$work/big.png")" "qt-read/png20000" "$(measure "$inputs" qt-read "$work/big.png")"
row "import/jpeg20000" "$(measure $add "$work/big.jpg")" "qt-read/jpeg20000" "$(measure "$inputs" qt-read "$work/big.jpg")"
row "import/png1000000x2000" "$(measure $add "$work/wide.png")" "qt-read/png1000000x2000" "$(measure "$inputs" qt-read "$work/wide.png")"
row "import/png2000x1000000" "$(measure $add "$work/tall.png")" "qt-read/png2000x1000000" "$(measure "$inputs" qt-read "$work/tall.png")"
