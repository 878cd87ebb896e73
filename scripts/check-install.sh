#!/usr/bin/env bash
# Installs the release build into a temporary prefix with `cmake --install`, moves the build tree
# out of reach, and runs and checks the installed game as a packager would.
#   scripts/check-install.sh [BUILD_FOLDER]     (default: the release preset's, built first)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/installed-game.sh
start_check check-install "$@"
prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
outside=$(grep -v -c -F "$prefix/" "$build/install_manifest.txt" || true)
[ "$outside" -eq 0 ] || fail "$outside installed files lie outside the prefix"
say "installed $(wc -l <"$build/install_manifest.txt") files under $prefix"

note_build_outputs "$build"
hide_build "$build"
check_installed_game "$prefix/bin/bunstack" "$prefix/share" "$tmp/run"
check_desktop_files "$prefix/share"
say "passed"
