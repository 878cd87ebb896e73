#!/usr/bin/env bash
# Builds the .debs with CPack from the release build and checks them as Debian would: lintian
# --pedantic with no error or warning, the program in /usr/games with its hardening, the data in
# an Architecture: all package under /usr/share/games/bunstack, and the same bytes from a second
# build of the packages. Then it unpacks both with dpkg-deb -x, moves the build tree out of reach,
# and runs the unpacked game headless.
#   scripts/check-deb.sh [BUILD_FOLDER]     (default: the release preset's, built first)
# SOURCE_DATE_EPOCH (default: the last commit's time) sets every file's time in the packages.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/installed-game.sh
start_check check-deb "$@"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH

package() {
  (cd "$build" && cpack -G DEB -B "$1" >"$1.log" 2>&1) || { cat "$1.log" >&2; fail "cpack -G DEB"; }
}
package "$tmp/package"
deb=$(find "$tmp/package" -maxdepth 1 -name 'bunstack_*.deb' | head -n 1)
data_deb=$(find "$tmp/package" -maxdepth 1 -name 'bunstack-data_*_all.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no bunstack_*.deb"
[ -n "$data_deb" ] || fail "cpack made no bunstack-data_*_all.deb"
say "built $(basename "$deb") and $(basename "$data_deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for package in bunstack-data libsdl2-2.0 libsdl2-image libsdl2-ttf libsdl2-mixer libbox2d libsqlite3 libfontconfig fonts-dejavu-core; do
  echo "$depends" | tr ',' '\n' | grep -q "^ *$package" || fail "Depends lacks $package: $depends"
done
say "Depends: $depends"
[ "$(dpkg-deb -f "$data_deb" Architecture)" = all ] || fail "bunstack-data is not Architecture: all"
for file in "$deb" "$data_deb"; do
  outside=$(dpkg-deb -c "$file" | awk '{print $6}' | grep -v -E '^\./(usr(/.*)?)?$' || true)
  [ -z "$outside" ] || fail "$(basename "$file") installs outside /usr: $(echo "$outside" | head -n 5)"
done
if dpkg-deb -c "$deb" | awk '{print $6}' | grep -q '^\./usr/share/games/'; then
  fail "the program's package carries game data; it belongs in bunstack-data"
fi

# Debian's checks, pedantic ones included; informational tags (I:, P:) are allowed.
lintian_log="$tmp/lintian.log"
lintian --pedantic "$deb" "$data_deb" >"$lintian_log" 2>&1 || true
if grep -E '^[EW]: ' "$lintian_log"; then fail "lintian reports the errors and warnings above"; fi
say "lintian --pedantic: no error, no warning"

# The same commit packaged again gives the same bytes.
package "$tmp/again"
for file in "$deb" "$data_deb"; do
  again="$tmp/again/$(basename "$file")"
  [ "$(sha256sum <"$file")" = "$(sha256sum <"$again")" ] || fail "a second build of $(basename "$file") differs"
done
say "reproducible: $(sha256sum "$deb" | cut -c1-16) $(sha256sum "$data_deb" | cut -c1-16) twice"

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$data_deb" "$root"
program="$root/usr/games/bunstack"
[ -x "$program" ] || fail "the program is not at /usr/games/bunstack"

# The hardening dpkg-buildflags asks for, read back from the program.
readelf -d "$program" | grep -q -E 'BIND_NOW|FLAGS_1.*NOW' || fail "the program is not linked with -z now"
readelf -lW "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations (-z relro)"
symbols=$(nm -D "$program")
echo "$symbols" | grep -q ' __stack_chk_fail' || fail "the program has no stack protector"
echo "$symbols" | grep -q -E ' __[a-z]+_chk(@|$)' || fail "the program calls no checked function (_FORTIFY_SOURCE)"
say "hardened: bind-now, relro, stack protector, fortified calls"

note_build_outputs "$build"
hide_build "$build"
check_installed_game "$program" "$root/usr/share/games" "$tmp/run"
check_desktop_files "$root/usr/share"
say "passed"
