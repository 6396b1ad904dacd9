#!/usr/bin/env bash
# Speaks the twenty colour names into data/Voices with espeak-ng, in Russian like the
# rest of the program: slow and clear for a small child, silence trimmed, loudness
# normalised, each under 1.5 seconds. The WAV files are committed; this needs
# espeak-ng and sox only to change them. Usage: tools/make_voices.sh [FOLDER]
set -euo pipefail
out=${1:-"$(dirname "$0")/../data/Voices"}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# file name (the swatch's hint) and the Russian name the child hears
voices=(
  "white:белый" "lightyellow:светло-жёлтый" "orange:оранжевый" "pink:розовый"
  "lightbrown:светло-коричневый" "maroon:бордовый" "aqua:бирюзовый" "lightgreen:светло-зелёный"
  "olive:оливковый" "lightgray:светло-серый" "black:чёрный" "yellow:жёлтый" "red:красный"
  "purple:фиолетовый" "brown:коричневый" "blue:синий" "lightblue:голубой" "green:зелёный"
  "darkgreen:тёмно-зелёный" "gray:серый"
)

for entry in "${voices[@]}"; do
  file=${entry%%:*} words=${entry#*:}
  # Start slow; speed up a little only where a long name would pass 1.4 seconds.
  for speed in 100 110 120 130 140 150 160 175 190; do
    espeak-ng -v ru -s "$speed" -p 55 -w "$tmp/raw.wav" "$words"
    sox "$tmp/raw.wav" -r 22050 -c 1 -b 16 "$tmp/voice.wav" \
      silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse gain -n -1 pad 0.03 0.05
    length=$(soxi -D "$tmp/voice.wav")
    if awk -v l="$length" 'BEGIN { exit !(l < 1.4) }'; then break; fi
  done
  cp "$tmp/voice.wav" "$out/$file.wav"
  printf '%-12s %-20s %.2f s at %d words a minute\n' "$file" "$words" "$length" "$speed"
done
