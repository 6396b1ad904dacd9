#!/usr/bin/env bash
# The real program on a Russian desktop: with LANG=ru_RU.UTF-8 alone (a fresh system
# has only the C locales), Qt's own save dialog speaks Russian as the window does.
# Usage: desktop_language.sh PATH/TO/pimbola
set -euo pipefail

program=$1
work=$(mktemp -d)
source "$(dirname "$0")/lib.sh"
command -v xprop >/dev/null || { echo "SKIP: xprop is not installed (x11-utils)"; exit 77; }

make_program_folder "$program" a.bmp
start_x
cd "$work"
env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=ru_RU.UTF-8 ./pimbola &
app_pid=$!
find_window

# Its title as Qt gives it, in UTF-8: the old WM_NAME follows the C library's locale,
# and xprop escapes what its own locale cannot show (a fresh system runs in plain C).
title() { LC_ALL=C.UTF-8 xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

click 764 780 # save
dialog=
for _ in $(seq 50); do
  dialog=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$window" | head -n 1) || true
  [[ -n "$dialog" ]] && break
  sleep 0.1
done
[[ -n "$dialog" ]] || { echo "FAIL: the save dialog never showed"; exit 1; }
expect "the save dialog's title" "$(title "$dialog")" "Сохранить как"
[[ -n "${SCREENSHOT:-}" ]] && import -window root "$SCREENSHOT"
xdotool windowfocus --sync "$dialog" key Escape
sleep 0.3
exit_program
echo "1 passed, 0 failed"
