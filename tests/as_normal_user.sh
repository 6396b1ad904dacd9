#!/usr/bin/env bash
# Runs a command as a normal user, so that file permissions hold: as root it becomes
# user 65534 with a fresh home of its own; as anyone else it runs as it is.
# That user may be unable to enter the checkout (a clone in root's home, or in any
# folder only its owner enters): the command and each file named with --with are
# copied into the home first, and the command learns where from
# PIMBOLA_TEST_BUILT_FILES (tests/support/built_files.h).
# Usage: as_normal_user.sh [--with FILE]... COMMAND [ARG...]
set -euo pipefail

files=()
while [[ ${1:-} == --with ]]; do
  files+=("$2")
  shift 2
done
if [[ $(id -u) -ne 0 ]]; then
  exec "$@"
fi
command -v setpriv >/dev/null || { echo "SKIP: setpriv is not installed"; exit 77; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
built="$home/built"
mkdir "$built"
cp "$1" "${files[@]}" "$built/"
command="$built/$(basename "$1")"
shift
chown -R 65534:65534 "$home"
chmod 700 "$home"
status=0
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME="$home" TMPDIR="$home" \
  PIMBOLA_TEST_BUILT_FILES="$built" \
  setpriv --reuid=65534 --regid=65534 --clear-groups "$command" "$@" || status=$?
exit "$status"
