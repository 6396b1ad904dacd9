#!/bin/bash
# Every file the program writes for good (a saved picture, an imported page, a book)
# is flushed before it is given its name, and its folder is flushed after: a page
# reported is there after a power cut. Watched with strace on the real calls.
# Usage: durable_writes.sh PIMBOLA IMPORT_HELPER RASTER_TESTS
set -euo pipefail
command -v strace >/dev/null || { echo "SKIP: strace is not installed"; exit 77; }
pimbola=$(realpath "$1") helper=$(realpath "$2") raster_tests=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/program" "$work/program/Images"
cp "$pimbola" "$helper" "$work/program/"
convert -size 200x150 xc:white -fill none -stroke black -strokewidth 3 -draw "circle 100,75 100,20" "$work/cat.png"
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work
unset DISPLAY WAYLAND_DISPLAY

# Each thread's calls in a file of their own, in the order it made them. A name given
# (a link or a rename to a name that is not hidden) must follow a flush of the file
# and be followed by a flush of the folder the name is in.
check() {
  local what=$1 prefix=$2 named=0 trace
  for trace in "$prefix".*; do
    if ! awk -v what="$what" '
      function fdPath(arg) { sub(/^[^<]*</, "", arg); sub(/>$/, "", arg); return arg }
      function dirOf(path) { sub(/\/[^\/]*$/, "", path); return path }
      function unquote(s) { gsub(/^"|"$/, "", s); return s }
      !/= 0$/ { next }
      /^(fsync|fdatasync)\(/ {
        path = $0; sub(/^[a-z]+\([0-9]+</, "", path); sub(/>\) += 0$/, "", path)
        if (pending != "" && path == pending) { pending = ""; next }
        if (pending == "") fileFlushed = 1
        next
      }
      /^(linkat|renameat2?)\(/ {
        split($0, a, ", "); dir = fdPath(a[3]); name = unquote(a[4])
      }
      /^rename\(/ {
        split($0, a, ", "); target = unquote(a[2]); sub(/\) += 0$/, "", target); target = unquote(target)
        dir = dirOf(target); name = target; sub(/.*\//, "", name)
      }
      /^(linkat|renameat2?|rename)\(/ {
        if (name ~ /^\./) next # a hidden file on its way
        if (pending != "") { print what ": " last " was named, its folder never flushed"; bad = 1 }
        if (!fileFlushed) { print what ": " name " was named before its bytes were flushed"; bad = 1 }
        pending = dir; last = name; fileFlushed = 0; ++named
      }
      END {
        if (pending != "") { print what ": the folder of " last " was not flushed after it was named"; bad = 1 }
        print named + 0 > "/dev/stderr"
        exit bad
      }' "$trace" 2>"$trace.count"; then
      return 1
    fi
    named=$((named + $(cat "$trace.count")))
  done
  [[ $named -gt 0 ]] || { echo "$what: no file was named at all"; return 1; }
  echo "ok: $what ($named named)"
}

trace() { strace -ff -y -qq -e trace=fsync,fdatasync,rename,renameat,renameat2,linkat -o "$work/$1" "${@:2}" >/dev/null; }

status=0
(cd "$work/program" && trace import ./pimbola --add-page "$work/cat.png" "$work/cat.png")
check "an imported page" "$work/import" || status=1
(cd "$work/program" && trace book ./pimbola --book book.pdf)
check "a book" "$work/book" || status=1
(cd "$work" && trace save "$raster_tests" --gtest_filter=FileReplace.WritesANewFileAndReplacesAnOldOneKeepingItsPermissions)
check "a saved picture" "$work/save" || status=1
exit $status
