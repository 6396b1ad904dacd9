#!/usr/bin/env bash
# The first swatch click's time to sound: the program starts with the sound on under a
# private Xvfb, SDL's disk audio driver writes into a pipe, and the time runs from the
# click on the red swatch to the first sample that is not silence. Each program given
# is started RUNS times in turn; prints the median of each.
# Usage: bench/first_voice.sh RUNS PROGRAM_FOLDER...  (each folder holds pimbola, Images/, Voices/)
set -euo pipefail
runs=$1
shift
work=$(mktemp -d)
source "$(dirname "$0")/../scripts/lib/x_server.sh"
trap 'stop_x; rm -rf "$work"' EXIT
start_x

once() { # folder, file to add the microseconds to
  local folder=$1 fifo="$work/audio" app t0 t1
  rm -f "$fifo"; mkfifo "$fifo"
  (cd "$folder" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$fifo" exec ./pimbola) >/dev/null 2>&1 &
  app=$!
  local window
  window=$(xdotool search --sync --onlyvisible --name '^Pimbola ' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  sleep 1 # settled: nothing else runs when the click comes
  xdotool mousemove --sync $((X + 118)) $((Y + 198))
  t0=$(date +%s%N)
  xdotool click 1
  stdbuf -oL od -An -v -tx1 -w4 < "$fifo" | grep -m1 -v ' 00 00 00 00' >/dev/null || true # od ends on a closed pipe
  t1=$(date +%s%N)
  kill -KILL "$app" 2>/dev/null || true # the old mixer build ignores SIGTERM once a voice played
  wait "$app" 2>/dev/null || true
  echo $(((t1 - t0) / 1000)) >> "$2"
}
median() { sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)]/1000}'; }

for _ in $(seq "$runs"); do
  i=0
  for folder in "$@"; do once "$folder" "$work/times$((i++))"; done
done
i=0
for folder in "$@"; do
  echo "$folder: $(median < "$work/times$((i++))") ms (median of $runs)"
done
