#!/usr/bin/env bash
# Pictures imported by the command into a portable program folder on file systems
# other than the usual local one: a USB stick's exFAT, with the kernel's driver where
# it has one and with the FUSE driver, and FAT with the kernel's (no links, case
# ignored); and a local folder with no /proc, where pages are written as hidden files
# and linked, as on network file systems. (The FUSE FAT driver, fusefat, loses files
# in a folder of twenty-odd long names by itself: it is no driver to test with.) Pages must come whole, under names nothing else holds, and
# leave no hidden file behind: neither after an import nor, once the next import has
# run, after one killed midway.
# Usage: other_file_systems.sh PATH/TO/pimbola FILE...  (the files that go beside it)
# Mounting needs root, or FUSE for the FUSE driver; where nothing mounts it skips (77).
set -euo pipefail

program=$1
shift
beside=("$@")
for tool in convert cmp; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
mounts=()
loops=()
importing=
cleanup() {
  [[ -n "$importing" ]] && kill -9 "$importing" 2>/dev/null || true
  for dir in "${mounts[@]}"; do
    umount "$dir" 2>/dev/null || fusermount -u "$dir" 2>/dev/null || umount -l "$dir" 2>/dev/null || true
  done
  for loop in "${loops[@]}"; do losetup -d "$loop" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }
expect() { # what, actual, expected
  [[ "$2" == "$3" ]] || fail "$1: got '$2', expected '$3'"
  echo "ok: $1"
}

# A ring to colour, thirty copies for an import that is killed midway, and a small
# one that many imports side by side publish at nearly the same moment.
convert -size 400x300 xc:white -fill none -stroke black -strokewidth 4 -draw "circle 200,150 200,50" "$work/cat.png"
convert -size 100x80 xc:white -fill none -stroke black -strokewidth 3 -draw "circle 50,40 50,10" "$work/dot.png"
mkdir "$work/many"
for n in $(seq 30); do cp "$work/cat.png" "$work/many/ring $n.png"; done
mkdir -p "$work/rt" && chmod 700 "$work/rt"

make_program_folder() { # folder
  mkdir -p "$1/Images"
  cp "$program" "${beside[@]}" "$1/"
}
in_place=() # what the command runs in, for the file system being tried
add_page() { # program folder, FILE...; with exec_add_page set, the program takes the shell's place
  local folder=$1
  shift
  ${exec_add_page:+exec} env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/rt" "${in_place[@]}" "$folder/pimbola" --add-page "$@"
}
hidden_files() { # folder: its names that begin with a dot, one a line
  find "$1" -mindepth 1 -maxdepth 1 -name '.*' -printf '%f\n' | sort
}

# The pages the pictures must become, made in an ordinary folder.
make_program_folder "$work/reference"
add_page "$work/reference" "$work/cat.png" "$work/dot.png" >/dev/null
reference=$work/reference/Images/cat.bmp
dot_reference=$work/reference/Images/dot.bmp

# Mounts a new image of the file system with the driver at $work/$name; false, with
# the reason on stdout, where this machine cannot.
mount_stick() { # name, file system (exfat, vfat, local), driver (kernel, fuse, no-proc)
  local image=$work/$1.img dir=$work/$1
  mkdir "$dir"
  in_place=()
  if [[ $2 == local ]]; then # a mount namespace of its own, /proc covered there
    [[ $(id -u) -eq 0 ]] && command -v unshare >/dev/null || { echo "hiding /proc needs root and unshare"; return 1; }
    in_place=(unshare --mount --propagation private sh -c 'mount -t tmpfs none /proc && exec "$0" "$@"')
    return 0
  fi
  truncate -s 64M "$image" # room for the program, which is large with debugging symbols
  case $2 in
    exfat) command -v mkfs.exfat >/dev/null || { echo "mkfs.exfat is not installed (exfatprogs)"; return 1; }
           mkfs.exfat "$image" >/dev/null ;;
    vfat) command -v mkfs.vfat >/dev/null || { echo "mkfs.vfat is not installed (dosfstools)"; return 1; }
          mkfs.vfat "$image" >/dev/null ;;
  esac
  local out
  case $2-$3 in
    *-kernel)
      [[ $(id -u) -eq 0 ]] || { echo "mounting by the kernel needs root"; return 1; }
      grep -qw "$2" /proc/filesystems || modprobe "$2" 2>/dev/null || { echo "the kernel has no $2"; return 1; }
      out=$(mount -t "$2" -o loop "$image" "$dir" 2>&1) || { echo "$out"; return 1; } ;;
    exfat-fuse)
      command -v mount.exfat-fuse >/dev/null || { echo "mount.exfat-fuse is not installed (exfat-fuse)"; return 1; }
      [[ -c /dev/fuse ]] || { echo "there is no /dev/fuse"; return 1; }
      local device=$image
      if [[ $(id -u) -eq 0 ]]; then # as root it mounts block devices only
        device=$(losetup --find --show "$image" 2>&1) || { echo "no loop device: $device"; return 1; }
        loops+=("$device")
      fi
      out=$(mount.exfat-fuse "$device" "$dir" 2>&1) || { echo "$out"; return 1; } ;;
  esac
  mounts+=("$dir")
  mountpoint -q "$dir" || { echo "nothing is mounted"; return 1; }
}

tried=0
cat_page() { # n: the name the nth cat page gets
  if [[ $1 -eq 1 ]]; then echo "cat.bmp"; else echo "cat $1.bmp"; fi
}
# first: the first cat page's number, 2 where case is ignored and CAT.BMP holds cat.bmp
while read -r name fs driver first; do
  echo "== $name ($fs, $driver)"
  if ! mount_stick "$name" "$fs" "$driver" >"$work/why" || ! "${in_place[@]}" true; then
    echo "SKIP: $name: $(<"$work/why")"
    continue
  fi
  tried=$((tried + 1))
  stick=$work/$name
  make_program_folder "$stick"
  images=$stick/Images

  # A page of the user's, its name in other letters.
  echo mine >"$images/CAT.BMP"
  out=$(add_page "$stick" "$work/cat.png" "$work/cat.png") || fail "$name: the import failed: $out"
  expect "$name: the new pages' names" "$out" "$images/$(cat_page "$first")
$images/$(cat_page $((first + 1)))"
  expect "$name: the user's page is untouched" "$(cat "$images/CAT.BMP")" "mine"
  for page in "$(cat_page "$first")" "$(cat_page $((first + 1)))"; do
    cmp -s "$reference" "$images/$page" || fail "$name: $page is not the whole page"
  done
  expect "$name: no hidden file" "$(hidden_files "$images")" ""

  # Imports side by side never take the same name: where the kernel does not refuse a
  # taken one, the folder's lock keeps one import's check and rename from another's.
  pids=()
  for n in $(seq 8); do
    add_page "$stick" "$work/dot.png" "$work/dot.png" "$work/dot.png" >"$work/side.$n" 2>&1 &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || fail "$name: an import side by side failed: $(cat "$work"/side.*)"; done
  expect "$name: imports side by side named 24 pages" "$(cat "$work"/side.* | sort -u | wc -l)" "24"
  expect "$name: and made 24" "$(find "$images" -name 'dot*.bmp' | wc -l)" "24"
  for page in "$images"/dot*.bmp; do
    cmp -s "$dot_reference" "$page" || fail "$name: $(basename "$page") is not the whole page"
  done

  # Killed once its first page is there: every page in the folder is whole, and at
  # most the hidden file of the page being written stays, until the next import.
  rm -f "$work/killed.out"
  # The program itself is what is killed, not a shell that started it.
  (exec_add_page=1 add_page "$stick" "$work"/many/*.png >"$work/killed.out" 2>/dev/null) &
  importing=$!
  for _ in $(seq 300); do [[ -s "$work/killed.out" ]] && break; sleep 0.1; done
  kill -9 "$importing"
  wait "$importing" 2>/dev/null || true
  importing=
  made=$(find "$images" -name 'ring *.bmp' | wc -l)
  [[ $made -ge 1 && $made -lt 30 ]] || fail "$name: the import was not killed midway ($made pages)"
  for page in "$images"/ring*.bmp; do
    cmp -s "$reference" "$page" || fail "$name: $(basename "$page") is not the whole page"
  done
  left=$(hidden_files "$images")
  [[ $(grep -c . <<<"$left") -le 1 ]] || fail "$name: more than the page in progress was left: $left"
  echo "ok: $name: killed after $made pages; left behind: ${left:-nothing}"
  # What an earlier import left whole is removed just the same.
  cp "$reference" "$images/.pimbola-page-left"
  out=$(add_page "$stick" "$work/cat.png") || fail "$name: the import failed: $out"
  expect "$name: the next import's page" "$out" "$images/$(cat_page $((first + 2)))"
  expect "$name: no hidden file after the next import" "$(hidden_files "$images")" ""
done <<'EOF'
exfat-kernel exfat kernel 2
exfat-fuse exfat fuse 2
fat-kernel vfat kernel 2
no-proc local no-proc 1
EOF

[[ $tried -gt 0 ]] || { echo "SKIP: none of these file systems can be had here"; exit 77; }
echo "$tried passed, 0 failed"
