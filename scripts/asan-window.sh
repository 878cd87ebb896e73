#!/usr/bin/env bash
# Runs a sanitizer build in a window with LeakSanitizer reporting only the game's own leaks:
#   scripts/asan-window.sh build/asan/bunstack [game flags...]
# System libraries keep some memory until exit: D-Bus (suppressed by scripts/lsan-system.supp)
# and the GL driver, which SDL unloads before the leak check runs, leaving its blocks with no
# module name to match. Preloading the driver keeps it mapped, so its memory is seen as still
# reachable rather than leaked.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
preload=()
for lib in libGL.so.1 libGLX_mesa.so.0 dri/swrast_dri.so; do
  for dir in /usr/lib/x86_64-linux-gnu /usr/lib64 /usr/lib; do
    if [ -e "$dir/$lib" ]; then preload+=("$dir/$lib"); break; fi
  done
done
export LSAN_OPTIONS="suppressions=$here/lsan-system.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# The preloaded driver comes before the sanitizer runtime in the library list; that is fine here.
export ASAN_OPTIONS="detect_leaks=1:verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
[ ${#preload[@]} -eq 0 ] || export LD_PRELOAD="${preload[*]}${LD_PRELOAD:+ $LD_PRELOAD}"
exec "$@"
