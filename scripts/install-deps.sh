#!/usr/bin/env bash
# Installs the Debian packages Bunstack needs, only those that are missing. Safe to run again.
#   scripts/install-deps.sh [--dev] [PACKAGE...]
# Without --dev: what building and playing the game needs (./dev.sh play). With --dev: also
# what the tests, the checks and CI use (./dev.sh test, lint, .ci/run). Extra package names given
# as arguments are installed the same way.
set -euo pipefail

PLAYER=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev
  libcli11-dev libfontconfig-dev fonts-dejavu-core
  # msgfmt and msgen: the build compiles the translations in po/
  gettext
)
DEVELOPER=(
  libgtest-dev
  # scripts/check-install.sh and check-deb.sh: validators, the .deb tools, PNG colour counts
  desktop-file-utils appstream dpkg-dev file man-db imagemagick lintian
  # scripts/durability-test: reads the saved progress after each kill, and the statistics;
  # scripts/update-po.sh reads the scene files' texts with jq too
  sqlite3 jq
  # the windowed and fullscreen tests: a virtual display with its fonts, and a pointer to drive it
  xvfb xauth xfonts-base xdotool
)

PACKAGES=("${PLAYER[@]}")
if [ "${1:-}" = --dev ]; then
  shift
  PACKAGES+=("${DEVELOPER[@]}")
fi
# More on request: ./dev.sh test and lint add clang and its sanitizer/fuzzer runtimes (clang
# libclang-rt-14-dev), ./dev.sh format clang-format, ./dev.sh lint clang-tidy, ./dev.sh web
# (scripts/web/install.sh) emscripten, tcl and chromium.
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: these packages are missing: ${missing[*]}" >&2
  echo "install-deps: run this script as root, or install sudo, or install them yourself with apt-get." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
