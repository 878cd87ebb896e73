#!/usr/bin/env bash
# Builds the .deb with CPack from the release build, checks its control data, unpacks it with
# dpkg-deb -x, moves the build tree out of reach, and runs the unpacked game headless.
#   scripts/check-deb.sh [BUILD_FOLDER]     (default: the release preset's, built first)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/installed-game.sh
start_check check-deb "$@"
(cd "$build" && cpack -G DEB -B "$tmp/package" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(find "$tmp/package" -maxdepth 1 -name 'bunstack_*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no bunstack_*.deb"
say "built $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0 libsdl2-image libsdl2-ttf libsdl2-mixer libbox2d libsqlite3 libfontconfig fonts-dejavu-core; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$package" || fail "Depends lacks $package: $depends"
done
say "Depends: $depends"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -E '^\./(usr(/.*)?)?$' || true)
[ -z "$outside" ] || fail "the package installs outside /usr: $(echo "$outside" | head -n 5)"

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
note_build_outputs "$build"
hide_build "$build"
check_installed_game "$root/usr/bin/bunstack" "$root/usr/share" "$tmp/run"
check_desktop_files "$root/usr/share"
say "passed"
