# Shared by check-install.sh and check-deb.sh: runs an installed copy of the game headless and
# checks what a packager and a player would look at. Source it; every check fails the script.
#   start_check NAME [BUILD]      build BUILD (default: the release preset, configured first),
#                                 make $tmp, and clean up (build tree back) when the script ends
#   note_build_outputs BUILD      remember what the build made (before it is moved away)
#   hide_build BUILD              move the build tree out of reach until the script ends
#   check_installed_game BIN SHARE WORK   run BIN (data in SHARE/bunstack), write into WORK
#   check_desktop_files SHARE     desktop file, metainfo, icons and man page

start_check() {
  check_name="$1"
  repo_root="$(pwd)"
  build="${2:-build/release}"
  if [ $# -lt 2 ]; then cmake --preset release >/dev/null; fi
  cmake --build "$build" -j "${JOBS:-$(nproc)}" >/dev/null
  tmp="$(mktemp -d)"
  trap 'restore_build; rm -rf "$tmp"' EXIT
}

fail() {
  echo "$check_name: FAILED: $*" >&2
  exit 1
}
say() { echo "$check_name: $*"; }

build_sounds=()
note_build_outputs() {
  local generated="$1/generated/Assets/Resources"
  [ -d "$generated" ] || fail "$generated is missing: is $1 built?"
  mapfile -t build_sounds < <(cd "$generated" && find . -name '*.wav' -o -name '*.ogg' | sort)
  [ ${#build_sounds[@]} -gt 0 ] || fail "the build synthesised no sounds"
}

hidden_build=""
hidden_from=""
restore_build() {
  if [ -n "$hidden_build" ] && [ -d "$hidden_build" ]; then
    mv "$hidden_build" "$hidden_from"
    hidden_build=""
  fi
}
hide_build() {
  hidden_from="$(cd "$1" && pwd)"
  hidden_build="$hidden_from.out-of-reach.$$"
  mv "$hidden_from" "$hidden_build"
  say "moved the build tree out of reach ($hidden_build)"
}

# Runs the game with the saved progress in WORK/save; standard error goes to WORK/stderr.log.
run_game() {
  "$game" --data-dir "$work/save" "$@" 2>>"$work/stderr.log"
}

check_installed_game() {
  game="$1"
  local share="$2"
  work="$3"
  mkdir -p "$work"
  : >"$work/stderr.log"

  # No build or source path is compiled in.
  if grep -q -a -F "$repo_root" "$game"; then fail "$game names the source tree $repo_root"; fi

  local version
  version=$(run_game --version) || fail "--version failed"
  [[ "$version" == *MIT* ]] || fail "--version does not name the licence: $version"

  run_game --headless --frames 120 --screenshot "$work/title.png" || fail "the headless title run failed"
  [ -s "$work/title.png" ] || fail "no screenshot of the title"
  local colours
  colours=$(identify -format '%k' "$work/title.png")
  [ "$colours" -gt 16 ] || fail "the title screenshot has only $colours colours"
  say "title: $colours colours in $work/title.png"

  # A stage played by the bot plays the music and the effects: every sound must be found.
  run_game --headless --autoplay --stage 1-1 >"$work/autoplay.json" || fail "the bot could not play stage 1-1"
  grep -q '"cleared":true' "$work/autoplay.json" || fail "the bot did not clear stage 1-1: $(cat "$work/autoplay.json")"

  local answers
  answers=$(printf 'scene\nframes 30\nscreenshot %s\nquit\n' "$work/console.png" | run_game --headless --console) ||
    fail "the console run failed"
  echo "$answers" | grep -q '"scene":"TitleScene"' || fail "the console did not answer: $answers"
  echo "$answers" | grep -q '"frames":30' || fail "the console did not run frames: $answers"
  # The translations are found where this layout keeps them: German asked for, German shown.
  local hint
  hint=$(printf 'get TitleCanvas/Hint\nquit\n' | LANGUAGE=de run_game --headless --console | head -n 1)
  echo "$hint" | grep -q '"text":"Tippe auf START' || fail "LANGUAGE=de shows no German title hint: $hint"
  hint=$(printf 'get TitleCanvas/Hint\nquit\n' | LANGUAGE=C run_game --headless --console | head -n 1)
  echo "$hint" | grep -q '"text":"Tap START' || fail "LANGUAGE=C shows no English title hint: $hint"
  say "the title speaks German with LANGUAGE=de and English with LANGUAGE=C"
  [ -s "$work/console.png" ] || fail "the console wrote no screenshot"
  say "console answered $(echo "$answers" | wc -l) commands"

  if grep -i -E "missing|not found|cannot|error" "$work/stderr.log"; then
    fail "the installed game reported missing files (above)"
  fi

  local sound
  for sound in "${build_sounds[@]}"; do
    [ -f "$share/bunstack/Resources/$sound" ] || fail "the sound $sound was not installed"
  done
  # Every sound the scenes and templates name is there.
  local named
  while read -r named; do
    [ -f "$share/bunstack/Resources/$named.wav" ] || [ -f "$share/bunstack/Resources/$named.ogg" ] ||
      fail "$named is named by the data but not installed"
  done < <(grep -rhoE '"Sound/[^"]+"' "$share/bunstack" | tr -d '"' | sort -u)
  say "all ${#build_sounds[@]} sounds installed and found"
}

check_desktop_files() {
  local share="$1"
  desktop-file-validate "$share/applications/bunstack.desktop" || fail "desktop-file-validate"
  appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml || fail "appstreamcli validate"
  grep -q '^GenericName\[de\]=' "$share/applications/bunstack.desktop" || fail "the desktop file has no German name"
  grep -q '<summary xml:lang="de">' "$share"/metainfo/*.metainfo.xml || fail "the metainfo has no German summary"
  local warnings
  warnings=$(man --warnings -l "$share/man/man6/bunstack.6.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man reports: $warnings"
  MANWIDTH=80 man -l "$share/man/man6/bunstack.6.gz" 2>/dev/null | grep -q -- "--data-dir" || fail "man -l renders no page"
  [ -f "$share/icons/hicolor/scalable/apps/bunstack.svg" ] || fail "no scalable icon"
  local size
  for size in 48 64 128 256; do
    local png="$share/icons/hicolor/${size}x${size}/apps/bunstack.png"
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "$png is not a ${size}x${size} icon"
  done
  say "desktop file, metainfo, man page and icons are valid"
}
