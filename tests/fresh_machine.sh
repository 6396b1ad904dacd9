#!/usr/bin/env bash
# The README's two commands on a brand-new Debian 12: a minimal system tree (the base
# system and git, from this machine's own apt sources), this checkout's HEAD cloned into
# root's home in it, and there, as root with no display: `scripts/run` must build the program, which
# then starts offscreen and stays up; then `scripts/test` runs in full. The tree lives
# in /tmp; whatever is mounted in it is unmounted, and it is removed, on every way out.
# Usage: tests/fresh_machine.sh   (as root; needs mmdebstrap)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: making and entering a system tree needs root"
  exit 77
fi
command -v mmdebstrap >/dev/null || { echo "mmdebstrap is not installed (scripts/install-deps test)" >&2; exit 1; }

tree=$(mktemp -d /tmp/pimbola-fresh.XXXXXX)

# Mount points inside the tree, deepest first.
mounts_in_tree() {
  awk -v t="$tree" '$2 == t || index($2, t "/") == 1 { print $2 }' /proc/self/mounts | sort -r
}
# Processes whose root is the tree: whatever the stage started there and left running
# keeps the tree's mounts busy.
processes_in_tree() {
  local p root
  for p in /proc/[0-9]*; do
    root=$(readlink "$p/root" 2>/dev/null) || continue
    [[ $root == "$tree" || $root == "$tree"/* ]] && echo "${p#/proc/}"
  done
  return 0
}
end_processes_in_tree() {
  local signal pids
  for signal in TERM KILL; do
    pids=$(processes_in_tree)
    [[ -z $pids ]] && return 0
    kill "-$signal" $pids 2>/dev/null || true
    for _ in $(seq 50); do [[ -z $(processes_in_tree) ]] && return 0; sleep 0.1; done
  done
  echo "Processes still running in $tree: $(processes_in_tree)" >&2
}
cleanup() {
  local status=$? m
  trap - EXIT INT TERM
  end_processes_in_tree
  # Once more, should the stage have ended between binding /dev and making it a slave:
  # an unmount in a shared copy would be carried to the host's own /dev.
  if mountpoint -q "$tree/dev"; then mount --make-rslave "$tree/dev" || true; fi
  for m in $(mounts_in_tree); do umount -R "$m" 2>/dev/null || umount -l "$m" || true; done
  if [[ -n "$(mounts_in_tree)" ]]; then
    # Never remove a tree that still reaches into the host's /dev or /proc.
    echo "Left $tree in place: something is still mounted in it" >&2
  else
    rm -rf --one-file-system "$tree"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# This machine's apt sources, as they are: the project names no mirror of its own.
sources=()
if grep -qsE '^[[:space:]]*deb' /etc/apt/sources.list; then sources+=(/etc/apt/sources.list); fi
for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -f $f ]] && sources+=("$f")
done
[[ ${#sources[@]} -gt 0 ]] || { echo "This machine has no apt sources to make a system tree from" >&2; exit 1; }

echo "== a minimal Debian 12 system tree in $tree"
mmdebstrap --quiet --variant=minbase --include=git bookworm "$tree" "${sources[@]}"
# Where the project lives inside the tree, as a newcomer's checkout would: root's
# home, a folder no other user can enter, so that every test that runs as another
# user shows it needs nothing of the checkout's.
checkout=root/pimbola
git clone --quiet --no-hardlinks "$PWD" "$tree/$checkout"

# A system's root is a mount of its own, which tests that make mount namespaces (the
# print server's) rely on; private, so that nothing mounted in the tree reaches the host.
mount --bind --make-private "$tree" "$tree"
# What the tests need of the host: processes and devices. The tests mount file systems
# of their own; /dev is a slave copy from its first moment, bound and made one by a
# single command, so that nothing unmounted in the tree ever reaches the host.
mount -t proc proc "$tree/proc"
mount --rbind --make-rslave /dev "$tree/dev"

# As root on a fresh machine: a clean environment, no display. Waited for in the
# background, so that an interruption reaches the cleanup at once, not when the
# command in the tree is done.
in_tree() {
  chroot "$tree" /usr/bin/env -i HOME=/root TERM=dumb LOGNAME=root USER=root \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    PIMBOLA_FRESH_MACHINE=inside ${FUZZ_SECONDS:+FUZZ_SECONDS=$FUZZ_SECONDS} ${SOAK_MINUTES:+SOAK_MINUTES=$SOAK_MINUTES} \
    /bin/bash -c "cd /$checkout && $1" &
  wait $!
}

echo "== in the tree: scripts/run"
started=$(date +%s)
run_status=0
in_tree 'scripts/run' >"$tree/run.log" 2>&1 || run_status=$?
tail -n 5 "$tree/run.log"
# Without a display it builds and then says how to start the program.
if [[ $run_status -ne 1 ]] || ! grep -q "no display to show it on" "$tree/run.log"; then
  echo "FAIL: scripts/run did not build the program on a fresh system (exit $run_status):" >&2
  tail -n 40 "$tree/run.log" >&2
  exit 1
fi
for built in build/pimbola build/pimbola-import build/Images; do
  [[ -e "$tree/$checkout/$built" ]] || { echo "FAIL: scripts/run left no $built" >&2; exit 1; }
done
[[ $(stat -c %Y "$tree/$checkout/build/pimbola") -ge $started ]] || { echo "FAIL: build/pimbola is stale" >&2; exit 1; }
echo "ok: scripts/run built the program and its import helper"

up_status=0
in_tree 'QT_QPA_PLATFORM=offscreen timeout 5 build/pimbola' || up_status=$?
if [[ $up_status -ne 124 ]]; then
  echo "FAIL: the program did not stay up for 5 s offscreen (exit $up_status)" >&2
  exit 1
fi
echo "ok: the program starts offscreen and stays up"

echo "== in the tree: scripts/test"
in_tree 'scripts/test'
echo "ok: both README commands work on a brand-new system"
