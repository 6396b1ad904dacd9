#!/usr/bin/env bash
# Importing through helper processes (bench/helper_import.cpp): a 200-page PDF of line
# drawings with one helper and with two, and one small picture through a helper against
# the same page made in the importing process.
# Usage: bench/helper_import.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work"
"$build/bench/import_inputs" pdf "$work/book.pdf" 200
"$build/bench/import_inputs" png "$work/small.png" 600
"$build/bench/helper_import" book "$runs" "$work/book.pdf"
echo
"$build/bench/helper_import" small $((runs * 5)) "$work/small.png"
