#!/usr/bin/env bash
# A soak run: the program in a program folder of its own (the shipped pages, voices and
# about text, plus a JPEG page that cannot be coloured and fills the view) on a private X server, driven by
# soak_driver for MINUTES with SEED. Extra arguments go to the driver.
# Usage: soak.sh BUILD_DIR MINUTES SEED [--rss-log FILE] [--max-growth-kib N] ...
set -euo pipefail

build=$(cd "$1" && pwd)
minutes=$2 seed=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/../e2e/lib.sh"

cp -r "$build/Images" "$build/Voices" "$build/readme.txt" "$work/"
mkdir -p "$work/Save"
# A photo that fills the whole view and has no black: every click on it is refused.
convert -size 700x700 gradient:white-skyblue -quality 90 "$work/Images/11 photo.jpg"
cp "$build/pimbola" "$work/pimbola"

start_x
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$build/tests/soak/soak_driver" "$work/pimbola" "$minutes" "$seed" "$@"
