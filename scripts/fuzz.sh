#!/usr/bin/env bash
# Runs every fuzzer of fuzz/ for SECONDS each (default 30) on a copy of its seed corpus, then
# prints one line per fuzzer: executions, executions per second, and whether it found anything.
#   scripts/fuzz.sh [SECONDS] [NAME...]     e.g. scripts/fuzz.sh 3600 scene_file
# Builds the asan preset first (clang, ASan and UBSan, the fuzzers with libFuzzer), nothing when
# ./dev.sh test has. A finding leaves its input in build/asan/findings/<name>/ and makes the exit
# status 1; turn each into a test case of the normal suite.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(settings_list settings_file scene_file catalogue console settings_recovery)

cmake --preset asan >/dev/null
cmake --build --preset asan -j "${FUZZ_JOBS:-8}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-system.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
status=0
for name in "${names[@]}"; do
  findings="build/asan/findings/$name"
  mkdir -p "$findings" "$work/$name"
  log="$work/$name.log"
  # New inputs go to the scratch corpus (first folder); the seeds in the tree are only read.
  if build/asan/fuzz/fuzz_"$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=16384 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$work/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    result=clean
  else
    result="FOUND (see $findings/ and $log)"
    cp "$log" "$findings/last-run.log"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  elapsed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  printf '%-14s %10s runs  %8s exec/s  %s\n' "$name" "${runs:-?}" "${elapsed:-?}" "$result"
done
exit $status
