#!/usr/bin/env bash
# Runs a command as a normal user, so that file permissions hold: as root it becomes
# user 65534 with a fresh home of its own; as anyone else it runs as it is.
# Usage: as_normal_user.sh COMMAND [ARG...]
set -euo pipefail

if [[ $(id -u) -ne 0 ]]; then
  exec "$@"
fi
command -v setpriv >/dev/null || { echo "SKIP: setpriv is not installed"; exit 77; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
chown 65534:65534 "$home"
chmod 700 "$home"
status=0
env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME="$home" TMPDIR="$home" \
  setpriv --reuid=65534 --regid=65534 --clear-groups "$@" || status=$?
exit "$status"
