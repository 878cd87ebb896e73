#!/usr/bin/env bash
# Builds the browser version into build/web/: the program (bunstack.js, bunstack.wasm), its data
# pack (bunstack.data, with the synthesised sounds and the font) and the page. The libraries
# come from scripts/web/build-libs.sh's cache; the sounds from the native release build, whose
# generators run on this machine.
#   scripts/web/build.sh   (BUNSTACK_WEB_CACHE, BUNSTACK_WEB_JOBS as for build-libs.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
cache=${BUNSTACK_WEB_CACHE:-$HOME/.cache/bunstack-web}
jobs=${BUNSTACK_WEB_JOBS:-4}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
out=build/web
objects=build/web-objects

scripts/web/build-libs.sh "$cache"

echo "web: synthesising the sounds and compiling the translations (native release build)"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target bunstack_sounds bunstack_translations >/dev/null

echo "web: building the game for the browser"
emcmake cmake -S . -B "$objects" -DCMAKE_BUILD_TYPE=Release -DBUNSTACK_TESTS=OFF -DBUNSTACK_BENCH=OFF \
  -DBUNSTACK_HARDEN=OFF -DBUNSTACK_WEB_PREFIX="$cache/prefix" >/dev/null
cmake --build "$objects" -j "$jobs" --target bunstack

mkdir -p "$out"
cp "$objects/web/bunstack.js" "$objects/web/bunstack.wasm" web/page/index.html web/page/page.css web/page/shell.js "$out/"
cp Assets/Resources/Images/Icon/Bunstack.svg "$out/icon.svg"

echo "web: packing the game's data"
fonts=/usr/share/fonts/truetype/dejavu
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  if [ ! -f "$fonts/$font" ]; then
    echo "web: $fonts/$font is missing (apt-get install fonts-dejavu-core)" >&2
    exit 1
  fi
done
# The pack is laid out as the installed game's data folder, the sounds merged into Resources/.
stage=$objects/data
rm -rf "$stage" && mkdir -p "$stage/game" "$stage/fonts"
cp -r Assets/Scenes Assets/Resources "$stage/game/"
cp -r build/release/generated/Assets/Resources/. "$stage/game/Resources/"
# The translations in the data folder's own locale/, where the game looks first.
cp -r build/release/generated/locale "$stage/game/locale"
cp "$fonts/DejaVuSans.ttf" "$fonts/DejaVuSans-Bold.ttf" "$stage/fonts/"
(cd "$stage" && python3 /usr/share/emscripten/tools/file_packager.py "$OLDPWD/$out/bunstack.data" \
  --preload game@/game fonts@/fonts --js-output="$OLDPWD/$out/bunstack.data.js" --no-node >/dev/null 2>"$OLDPWD/$objects/packager.log")
grep -v "^Remember to build" "$objects/packager.log" >&2 || true
echo "web: built $out/ ($(du -sh "$out" | cut -f1))"
