#!/usr/bin/env bash
# Peak memory of loading each file of the hostile and questionable corpus, one process
# a file, against the same process loading nothing (an empty BMP).
# Usage: bench/peak_memory.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
corpus="$(cd "$(dirname "$0")/.." && pwd)/tests/corpus"
tool="$build/tools/page_info"
export QT_QPA_PLATFORM=offscreen

empty=$(mktemp --suffix=.bmp)
trap 'rm -f "$empty"' EXIT
baseline=$("$tool" "$empty" 2>/dev/null | cut -f1 | grep -o '^[0-9]*')
echo "baseline (an empty page): $baseline KiB"
printf '| file | peak KiB | above baseline | result |\n|---|---:|---:|---|\n'
worst=0
for f in "$corpus"/bmpsuite/{b,q}/*.bmp "$corpus"/jpeg/{bad,questionable}/*.jpg "$corpus"/icons/{bad,questionable}/*.ico \
         "$corpus"/metafiles/{bad,questionable}/*.[we]mf; do
  line=$("$tool" "$f" 2>/dev/null)
  kib=$(echo "$line" | cut -f1 | grep -o '^[0-9]*')
  printf '| %s | %s | %s | %s |\n' "${f#"$corpus"/}" "$kib" "$((kib - baseline))" "$(echo "$line" | cut -f2)"
  (( kib > worst )) && worst=$kib
done
echo "worst: $worst KiB, $((worst - baseline)) KiB above the baseline"
