#!/usr/bin/env bash
# Start-up to first paint: the program against a minimal Qt Widgets window of the same
# size, each started RUNS times in turn under one Xvfb. Prints medians and the ratio.
# Usage: bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-21}

work=$(mktemp -d)
source "$(dirname "$0")/../scripts/lib/x_server.sh"
trap 'stop_x; rm -rf "$work"' EXIT
# The probe runs from a program folder holding the shipped data.
cp -r "$build/Images" "$build/Voices" "$build/Save" "$build/readme.txt" "$work/"
cp "$build/bench/startup_pimbola" "$build/bench/startup_minimal" "$work/"

start_x

time_ms() { local t0 t1; t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N); echo $(((t1 - t0) / 1000)); }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

"$work/startup_pimbola" >/dev/null 2>&1; "$work/startup_minimal" >/dev/null 2>&1 # warm the caches
: > "$work/p"; : > "$work/m"
for _ in $(seq "$runs"); do
  time_ms "$work/startup_pimbola" >> "$work/p"
  time_ms "$work/startup_minimal" >> "$work/m"
done
p=$(median < "$work/p"); m=$(median < "$work/m")
echo "| benchmark | median ms | reference | reference ms | ratio |"
echo "|---|---:|---|---:|---:|"
awk -v p="$p" -v m="$m" 'BEGIN { printf "| startup/pimbola/first-page | %.1f | startup/minimal/empty-window | %.1f | %.2f |\n", p/1000, m/1000, p/m }'
