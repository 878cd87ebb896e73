#!/usr/bin/env bash
# Runs every fuzzer of fuzz/ for SECONDS each (default 30) on a copy of its seed corpus, then
# prints one line per fuzzer: executions, executions per second, the coverage at the start and
# at the end, the peak memory, and whether it found anything.
#   scripts/fuzz.sh [-j N] [SECONDS] [NAME...]     e.g. scripts/fuzz.sh 3600 scene_file
# Fuzzers run N at a time (-j N, or FUZZ_PARALLEL=N); by default as many as half the machine's
# processors allow, so a run of every fuzzer takes about SECONDS of wall time where there are
# enough of them, and a small machine runs them one after another as before.
# Builds the asan preset first (clang, ASan and UBSan, the fuzzers with libFuzzer), nothing when
# ./dev.sh test has. A finding leaves its input in build/asan/findings/<name>/ and makes the exit
# status 1; turn each into a test case of the normal suite.
set -euo pipefail
cd "$(dirname "$0")/.."
parallel=${FUZZ_PARALLEL:-}
if [ "${1:-}" = "-j" ]; then
  parallel=$2
  shift 2
fi
seconds=${1:-30}
shift || true
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(settings_list settings_file scene_file catalogue console settings_recovery svg_size)
processors=$(nproc 2>/dev/null || echo 2)
[ -n "$parallel" ] || parallel=$(( processors / 2 > 1 ? processors / 2 : 1 ))
[ "$parallel" -le ${#names[@]} ] || parallel=${#names[@]}

cmake --preset asan >/dev/null
cmake --build --preset asan -j "${FUZZ_JOBS:-8}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-system.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

# What a fuzzer needs beyond the common flags.
extra_flags() {
  case "$1" in
    # The game keeps caches across inputs, so nearly every input ends with more allocated than
    # freed, and libFuzzer would run a whole leak check after each (a tenth of the speed). The
    # leak check at the end of the run still looks. Its inputs are programs that grow the scene:
    # every length is worth trying from the start.
    scene_file) echo "-detect_leaks=0 -len_control=0 -max_len=1024" ;;
    svg_size) echo "-max_len=65536" ;;
    *) echo "-max_len=16384" ;;
  esac
}

# One fuzzer's run; its summary line goes to $work/<name>.line, its status to $work/<name>.status.
run_one() {
  local name=$1 findings="build/asan/findings/$1" log="$work/$1.log" result
  mkdir -p "$findings" "$work/$name"
  # New inputs go to the scratch corpus (first folder); the seeds in the tree are only read.
  # shellcheck disable=SC2046
  if build/asan/fuzz/fuzz_"$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 $(extra_flags "$name") \
      -print_final_stats=1 -artifact_prefix="$findings/" "$work/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    result=clean
    echo 0 >"$work/$name.status"
  else
    result="FOUND (see $findings/ and $findings/last-run.log)"
    cp "$log" "$findings/last-run.log"
    echo 1 >"$work/$name.status"
  fi
  local runs speed start end rss
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  start=$(sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' "$log" | head -1)
  end=$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' "$log" | tail -1)
  printf '%-14s %10s runs  %8s exec/s  cov %6s -> %-6s  %5s MB  %s\n' "$name" "${runs:-?}" "${speed:-?}" \
    "${start:-?}" "${end:-?}" "${rss:-?}" "$result" >"$work/$name.line"
}

for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  run_one "$name" &
done
wait
status=0
for name in "${names[@]}"; do
  cat "$work/$name.line"
  [ "$(cat "$work/$name.status")" = 0 ] || status=1
done
exit $status
