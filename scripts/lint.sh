#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every C++ source of ours that the builds
# compile (game, tools, tests, benchmarks), in parallel, and fails on any finding. Each finding is
# printed once (a header's finding is seen by every file that includes it) as path:line:col with
# its check, then a count per check.
#   scripts/lint.sh [-j N] [file.cpp...]   N parallel runs (all cores by default); files narrow it
# The fuzzers in fuzz/ are left out; CI builds them with warnings as errors and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc 2>/dev/null || echo 2)
case "${1:-}" in
  -j) jobs=$2 && shift 2 ;;
  -j*) jobs=${1#-j} && shift ;;
esac

# Configuring needs the build's own packages too, and installs nothing already there.
scripts/install-deps.sh --dev clang-tidy clang libclang-rt-14-dev
# clang-tidy reads the sanitizer build's flags, which are clang's own; ./dev.sh test builds that
# tree after this, so CI configures it once. Configuring is enough: nothing of ours is generated,
# so no build is needed for the file list and flags. Configuring each time picks up added or
# removed sources.
build=build/asan
cmake --preset asan >/dev/null
db=$build/compile_commands.json

if [ $# -gt 0 ]; then
  mapfile -t files < <(realpath -m --relative-to="$root" "$@")
else
  # Tracked sources the build compiles (its database also lists generated files), but fuzz/.
  mapfile -t files < <(git ls-files '*.cpp' | grep -v '^fuzz/' |
    grep -Fxf <(sed -n "s|^ *\"file\": \"$root/\([^\"]*\)\".*|\1|p" "$db"))
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "lint: no sources of ours found in $db" >&2
  exit 1
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
start=$SECONDS
tidy_args="--quiet"

# A file's result is kept under a key made of everything it depends on: the check set, the
# clang-tidy version, its compile command and the contents of our files it includes, followed
# include by include (every include of ours is written from the root). The libraries are taken
# as they are. A run after a fix then only checks the files the fix can change.
cache=$build/lint-cache
mkdir -p "$cache"
mapfile -t ours < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
config=$({ cat .clang-tidy; clang-tidy --version; echo "$tidy_args"; } | sha1sum | cut -d' ' -f1)
printf '%s\n' "${files[@]}" >"$out/list"
sha1sum "${ours[@]}" >"$out/hashes" 2>/dev/null || true
grep -H '^#include "' "${ours[@]}" >"$out/includes" 2>/dev/null || true
awk -v out="$out" -v config="$config" -v root="$root/" '
  FILENAME ~ /hashes$/ { hash[$2] = $1; next }
  FILENAME ~ /includes$/ { split($0, p, "\""); f = substr($0, 1, index($0, ":") - 1); inc[f] = inc[f] " " p[2]; next }
  FILENAME ~ /json$/ && /"command":/ { command = $0; next }
  FILENAME ~ /json$/ && /"file":/ { split($0, p, "\""); cmd[substr(p[4], length(root) + 1)] = command; next }
  FILENAME ~ /list$/ {
    delete seen; n = 1; q[1] = $0; seen[$0] = 1
    for (i = 1; i <= n; i++) {
      m = split(inc[q[i]], d, " ")
      for (j = 1; j <= m; j++) if (!(d[j] in seen)) { seen[d[j]] = 1; q[++n] = d[j] }
    }
    key = config "\n" cmd[$0] "\n"
    for (i = 1; i <= n; i++) key = key q[i] " " hash[q[i]] "\n"
    printf "%s", key > (out "/" FNR ".key")
    close(out "/" FNR ".key")
  }
' "$out/hashes" "$out/includes" "$db" "$out/list"
for ((i = 1; i <= ${#files[@]}; i++)); do
  echo "$i $(sha1sum <"$out/$i.key" | cut -d' ' -f1) ${files[$((i - 1))]}"
done >"$out/work"

# One output file per source, named by its index in the list; "failed" lists the indexes whose
# run failed. A finding fails the run, so a result with findings is kept too; a run that fails
# without one (a crash, an interrupt) is not.
xargs -P "$jobs" -L1 sh -c '
  out=$1 kept="$2/$5" log="$1/$4.log"
  if [ -f "$kept" ]; then
    cp "$kept" "$log"
    [ ! -f "$kept.failed" ] || echo "$4" >>"$out/failed"
    echo "$4" >>"$out/reused"
  elif clang-tidy $3 -p "$0" "$6" >"$log" 2>&1; then
    cp "$log" "$kept.tmp" && mv "$kept.tmp" "$kept"
  else
    echo "$4" >>"$out/failed"
    if grep -qE ":[0-9]+:[0-9]+: (warning|error):" "$log"; then
      : >"$kept.failed" && cp "$log" "$kept.tmp" && mv "$kept.tmp" "$kept"
    fi
  fi
' "$build" "$out" "$cache" "$tidy_args" <"$out/work" 2>/dev/null || true
elapsed=$((SECONDS - start))
reused=0
[ ! -f "$out/reused" ] || reused=$(wc -l <"$out/reused")

# A finding starts at "path:line:col: warning|error:" and runs to the next finding or to the
# "N warnings generated." summary; print each distinct one once, with paths relative to the root.
cat "$out"/*.log 2>/dev/null | awk -v root="$root/" '
  /^[^ ].*:[0-9]+:[0-9]+: (warning|error):/ {
    flush()
    if (index($0, root) == 1) $0 = substr($0, length(root) + 1)
    key = $0; text = $0 "\n"; next
  }
  /^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$/ || /^[0-9]+ errors? generated\.$/ { flush(); next }
  /^Error while processing / { flush(); next }
  key != "" { if (index($0, root) == 1) $0 = substr($0, length(root) + 1); text = text $0 "\n" }
  function flush() {
    if (key != "" && !(key in seen)) { seen[key] = 1; printf "%s", text }
    key = ""; text = ""
  }
  END { flush() }
' >"$out/findings"

findings=$(grep -cE '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$out/findings" || true)
if [ "$findings" -gt 0 ]; then
  cat "$out/findings"
  echo
  echo "lint: $findings finding(s) in ${#files[@]} files (${elapsed}s, $reused unchanged since a run before); by check:" >&2
  grep -oE '\[[a-z0-9.,-]+\]$' "$out/findings" | sed 's/,-warnings-as-errors//' | sort | uniq -c | sort -rn >&2
  echo "lint: fix each, or silence it where it stands with // NOLINT(check-name) and a reason" >&2
  exit 1
fi
if [ -s "$out/failed" ]; then
  # clang-tidy failed without a finding it could print: show its own output for those files.
  while read -r i; do
    echo "lint: clang-tidy failed on ${files[$((i - 1))]}:" >&2
    cat "$out/$i.log" >&2
  done <"$out/failed"
  exit 1
fi
echo "lint: ${#files[@]} files clean (${elapsed}s, $jobs at a time, $reused unchanged since a run before)"
