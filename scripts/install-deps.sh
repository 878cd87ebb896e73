#!/usr/bin/env bash
# Installs the Debian packages Bunstack builds with, only those that are missing. Safe to run again.
# Extra package names given as arguments are installed the same way.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libgtest-dev
  libcli11-dev libfontconfig-dev fonts-dejavu-core
  # scripts/check-install.sh and check-deb.sh: validators, the .deb tools, PNG colour counts
  desktop-file-utils appstream dpkg-dev file man-db imagemagick lintian
  # scripts/durability-test: reads the saved progress after each kill
  sqlite3
  "$@"  # more on request: CI adds clang and its fuzzer/sanitizer runtimes (clang libclang-rt-14-dev),
        # ./dev.sh format adds clang-format, ./dev.sh lint clang-tidy, ./dev.sh web (scripts/web/install.sh)
        # emscripten, tcl and chromium
)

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
