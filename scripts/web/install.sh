#!/usr/bin/env bash
# What the browser build needs beyond the desktop build's packages: Debian's emscripten, tclsh
# (SQLite makes its single-file source with it), chromium (the browser test), and a deb-src
# line for the same archive, so `apt-get source` can fetch the libraries' Debian sources.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/install-deps.sh emscripten tcl chromium fonts-dejavu-core

if [ -z "$(apt-cache showsrc libsdl2 2>/dev/null | head -1)" ]; then
  if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
  list=/etc/apt/sources.list.d/bunstack-deb-src.sources
  echo "web: adding Debian's source packages to apt ($list)"
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    # The same archives as the binary packages, as deb822 stanzas with Types: deb-src.
    sed -En '/^Types:(.* )?deb( .*)?$/,/^$/p' /etc/apt/sources.list.d/*.sources | sed 's/^Types:.*/Types: deb-src/' |
      "${as_root[@]}" tee "$list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      "${as_root[@]}" tee "${list%.sources}.list" >/dev/null
  fi
  "${as_root[@]}" apt-get update -qq
fi
