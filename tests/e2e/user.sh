# Sourced after lib.sh: runs the program as a normal user with a home of its own, as a
# family runs it. As root that is user 65534; "work" must be set.
user_home=$work/home

# Makes the user's home, with its pictures folder named by user-dirs.dirs when given.
make_user_home() { # [PICTURES_DIR_NAME]
  mkdir -p "$user_home/.run"
  chmod 700 "$user_home/.run"
  if [[ -n "${1:-}" ]]; then
    mkdir -p "$user_home/.config"
    echo "XDG_PICTURES_DIR=\"\$HOME/$1\"" >"$user_home/.config/user-dirs.dirs"
  fi
  if [[ $(id -u) -eq 0 ]]; then
    command -v setpriv >/dev/null || { echo "SKIP: setpriv is not installed"; exit 77; }
    chmod 711 "$work"
    chown -R 65534:65534 "$user_home"
  fi
}

# Runs a command as that user, with a clean environment: only the display, the home
# and a silent sound device (no sound card under Xvfb).
as_user() {
  local env=(env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$user_home" LANG=C.UTF-8
             XDG_RUNTIME_DIR="$user_home/.run" SDL_AUDIODRIVER=dummy)
  if [[ $(id -u) -eq 0 ]]; then
    "${env[@]}" setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
  else
    "${env[@]}" "$@"
  fi
}
