#!/usr/bin/env bash
# One command from a fresh clone: install what is missing, build, then play or test.
#   ./dev.sh play [game flags...]   build the release game and start it
#   ./dev.sh test                   build release (GCC) and sanitizer (clang: ASan, UBSan, the fuzzers)
#                                   builds and run every test in both
#   ./dev.sh web [PORT]             build the browser version and serve it on 127.0.0.1 (default 8080)
#   ./dev.sh web-test               build it and run its test in headless Chromium
#   ./dev.sh format                 format every C++ file with the project's .clang-format
#   ./dev.sh lint [-j N] [files...] run clang-tidy (.clang-tidy) over our sources; fails on a finding
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

case "${1:-}" in
  play)
    shift
    scripts/install-deps.sh
    # The game alone, with the sounds it synthesises; no tests, benches or tools it does not run.
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target bunstack bunstack_sounds
    exec build/release/bunstack "$@"
    ;;
  test)
    # clang and its sanitizer and libFuzzer runtimes for the sanitizer build.
    scripts/install-deps.sh --dev clang libclang-rt-14-dev
    build release
    ctest --preset release -j "$jobs"
    build asan
    ctest --preset asan -j "$jobs"
    ;;
  web)
    port=${2:-8080}
    scripts/web/install.sh
    scripts/web/build.sh
    exec node web/serve.mjs build/web "$port"
    ;;
  web-test)
    scripts/web/install.sh
    scripts/web/build.sh
    cmake --build --preset release -j "$jobs" --target bunstack
    exec node web/test/browser-test.mjs build/web build/release/bunstack
    ;;
  format)
    command -v clang-format >/dev/null 2>&1 || scripts/install-deps.sh clang-format
    git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
    ;;
  lint)
    shift
    exec scripts/lint.sh "$@"
    ;;
  *)
    echo "usage: ./dev.sh play [game flags...] | ./dev.sh test | ./dev.sh web [PORT] | ./dev.sh web-test | ./dev.sh format | ./dev.sh lint [-j N] [files...]" >&2
    exit 2
    ;;
esac
