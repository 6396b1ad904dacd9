#!/usr/bin/env bash
# Several scripts start their X servers at once, as under ctest -j: each must get the
# server it started (the process holding its display's listening socket), and stopping
# it must stop that server only.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
source "$(dirname "$0")/../../scripts/lib/x_server.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The process listening on the display's socket.
display_owner() {
  local inode pid
  inode=$(awk -v path="/tmp/.X11-unix/X$1" '$8 == path { print $7; exit }' /proc/net/unix)
  for pid in $(pgrep -x Xvfb); do
    if ls -l "/proc/$pid/fd" 2>/dev/null | grep -q "socket:\[$inode\]"; then echo "$pid"; return; fi
  done
  echo none
}

one_script() { # n: starts a server, reports "pid owner", stops it
  start_x 320x240x24
  echo "$xvfb_pid $(display_owner "${DISPLAY#:}")" > "$work/$1"
  stop_x
}
for n in 1 2 3 4 5 6; do one_script "$n" & done
wait

failed=0
for n in 1 2 3 4 5 6; do
  read -r pid owner < "$work/$n"
  if [[ "$pid" != "$owner" ]]; then
    echo "FAIL: script $n kept process $pid, its display belongs to $owner"; failed=1
  elif kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: script $n left its server $pid running"; failed=1
  else
    echo "ok: script $n owned and stopped its server $pid"
  fi
done
exit $failed
