#!/usr/bin/env bash
# Start-up: the program against a minimal Qt Widgets window of the same size, each
# started RUNS times in turn under one private Xvfb. Two measures, medians of the runs:
#   window: from the process start until its main window is mapped on the X server
#   ended:  from the process start until the process ends, right after its first paint
# Usage: bench/startup.sh BUILD_DIR [RUNS] [SCREEN]  (SCREEN e.g. 1366x768: a screen
# too small for the window, which then fits itself to it; default 1280x1024)
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-21}
screen=${3:-1280x1024}

work=$(mktemp -d)
source "$(dirname "$0")/../scripts/lib/x_server.sh"
trap 'stop_x; rm -rf "$work"' EXIT
# The probe runs from a program folder holding the shipped data.
cp -r "$build/Images" "$build/Voices" "$build/Save" "$build/readme.txt" "$work/"
cp "$build/bench/startup_pimbola" "$build/bench/startup_minimal" "$work/"
watch="$build/bench/startup_watch"

start_x "${screen}x24"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

"$watch" "$work/startup_pimbola" >/dev/null 2>&1; "$watch" "$work/startup_minimal" >/dev/null 2>&1 # warm the caches
: > "$work/p"; : > "$work/m"
for _ in $(seq "$runs"); do
  "$watch" "$work/startup_pimbola" 2>/dev/null >> "$work/p"
  "$watch" "$work/startup_minimal" 2>/dev/null >> "$work/m"
done
pw=$(cut -d' ' -f1 "$work/p" | median); pe=$(cut -d' ' -f2 "$work/p" | median)
mw=$(cut -d' ' -f1 "$work/m" | median); me=$(cut -d' ' -f2 "$work/m" | median)
echo "| benchmark | median ms | reference | reference ms | ratio |"
echo "|---|---:|---|---:|---:|"
awk -v p="$pw" -v m="$mw" 'BEGIN { printf "| startup/pimbola/window-mapped | %.1f | startup/minimal/window-mapped | %.1f | %.2f |\n", p/1000, m/1000, p/m }'
awk -v p="$pe" -v m="$me" 'BEGIN { printf "| startup/pimbola/first-paint-exit | %.1f | startup/minimal/first-paint-exit | %.1f | %.2f |\n", p/1000, m/1000, p/m }'
