#!/usr/bin/env bash
# Fails when an include crosses the layers of scripts/layers.txt: the engine including the game
# or the program, the game or the program including SDL, Box2D or SQLite (those are the engine's
# business), or a folder including one on a lower line of the table (one meant to sit above it).
#   scripts/check-layers.sh              checks the tree
#   scripts/check-layers.sh --root DIR   checks the copy in DIR (engine/, game/, app/ and the table)
#   scripts/check-layers.sh --self-test  plants one fault of each kind in a copy and checks that
#                                        each one fails (a few seconds)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"

# Prints each violation as "file:line: why" and returns 1 when there is any.
check() {
  local tree=$1
  local table=$tree/scripts/layers.txt
  [ -f "$table" ] || table=$here/layers.txt
  (cd "$tree" && grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' engine game app) |
    awk -v table="$table" '
      BEGIN {
        n = 0
        while ((getline line < table) > 0) {
          sub(/#.*/, "", line)
          if (line ~ /^[[:space:]]*$/) continue
          n++
          split(line, names, /[[:space:]]+/)
          for (i in names) if (names[i] != "") level[names[i]] = n
        }
        bad = 0
      }
      # The folder a path sits in, as the table names it: engine/<x>, game/<x>, game (files at the
      # top of game/), app (all of it).
      function folder(path,   parts, k) {
        k = split(path, parts, "/")
        if (parts[1] == "app") return "app"
        if (k == 2) return parts[1]
        return parts[1] "/" parts[2]
      }
      function fail(why) { print where ": " why; bad = 1 }
      {
        split($0, f, ":")
        file = f[1]; where = f[1] ":" f[2]
        line = substr($0, length(f[1]) + length(f[2]) + 3)
        from = folder(file)
        if (!(from in level)) { fail("folder " from " is not in scripts/layers.txt"); next }
        if (match(line, /[<"][^>"]+[>"]/) == 0) next
        inc = substr(line, RSTART + 1, RLENGTH - 2)
        lower = tolower(inc)
        top = substr(file, 1, index(file, "/") - 1)
        if (top != "engine" && (lower ~ /^sdl[0-9]*(\/|_|\.h$)/ || lower ~ /^box2d(\/|\.h$)/ || lower ~ /^sqlite3/)) {
          fail("includes <" inc ">: only engine/ talks to SDL, Box2D and SQLite")
          next
        }
        # Every include of our own is spelt from the root, so its folder is plain to see.
        if (substr(line, RSTART, 1) == "\"" && (inc !~ /^(engine|game|app)\// || inc ~ /(^|\/)\.\.?\//)) {
          fail("includes \"" inc "\": spell it from the root (engine/..., game/..., app/...), without . or ..")
          next
        }
        if (inc !~ /^(engine|game|app)\//) next
        if (top == "engine" && inc ~ /^(game|app)\//) { fail("includes " inc ": engine/ knows nothing of the game"); next }
        to = folder(inc)
        if (to == from) next
        if (!(to in level)) { fail("includes " inc ": folder " to " is not in scripts/layers.txt"); next }
        if (level[to] > level[from]) fail("includes " inc ": " to " sits above " from " (scripts/layers.txt)")
      }
      END { exit bad }'
}

self_test() {
  local scratch status=0
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' RETURN
  mkdir -p "$scratch/scripts"
  cp -r "$root/engine" "$root/game" "$root/app" "$scratch/"
  cp "$here/layers.txt" "$scratch/scripts/"
  if ! check "$scratch" >/dev/null; then
    echo "check-layers self-test: the unchanged copy fails" >&2
    return 1
  fi
  # Each fault: the file it goes into, the line, and what the check must say about it.
  local -a faults=(
    'engine/core/log.h|#include "game/core/play_state.h"|engine/ knows nothing of the game'
    'engine/scene/world.cpp|#include "app/run.h"|engine/ knows nothing of the game'
    'game/core/play_state.h|#include <SDL2/SDL.h>|only engine/ talks to'
    'game/progress/money.h|#include <SDL.h>|only engine/ talks to'
    'app/run.cpp|#include <SDL2/SDL_mixer.h>|only engine/ talks to'
    'game/guests/guest_script.cpp|#include <box2d/box2d.h>|only engine/ talks to'
    'app/main.cpp|#include <sqlite3.h>|only engine/ talks to'
    'game/core/saved_progress.cpp|#include "game/shell/sound_manager.h"|sits above game/core'
    'game/progress/money.h|#include "game/flow/stage_manager.h"|sits above game/progress'
    'game/shell/sound_manager.h|#include "game/map/map_types.h"|sits above game/shell'
    'engine/core/log.h|#include "engine/scene/world.h"|sits above engine/core'
    'engine/render/texture.h|#include "engine/platform/../runtime/engine.h"|spell it from the root'
    'game/core/json_manager.cpp|#include "../shell/sound_manager.h"|spell it from the root'
    'engine/platform/clipboard.cpp|#include "engine/render/texture.h"|sits above engine/platform'
    'engine/draw/draw_part.h|#include "engine/runtime/engine.h"|sits above engine/draw'
    'game/shell/sound_manager.h|#include "app/run.h"|sits above game/shell'
    'game/flow/new_file.h|#include "game/newfolder/x.h"|is not in scripts/layers.txt'
  )
  local fault file text want out
  for fault in "${faults[@]}"; do
    IFS='|' read -r file text want <<<"$fault"
    cp "$scratch/$file" "$scratch/$file.kept" 2>/dev/null || : >"$scratch/$file.kept"
    printf '%s\n' "$text" >>"$scratch/$file"
    if out=$(check "$scratch"); then
      echo "check-layers self-test: not caught: $text in $file" >&2
      status=1
    elif ! grep -qF "$want" <<<"$out"; then
      echo "check-layers self-test: $text in $file failed without saying \"$want\": $out" >&2
      status=1
    fi
    mv "$scratch/$file.kept" "$scratch/$file"
    [ -s "$scratch/$file" ] || rm -f "$scratch/$file"
  done
  [ $status -eq 0 ] && echo "check-layers self-test: each of the ${#faults[@]} planted faults fails the check"
  return $status
}

case "${1:-}" in
  --self-test) self_test ;;
  --root) check "$(cd "$2" && pwd)" ;;
  "")
    if out=$(check "$root"); then
      echo "check-layers: every include keeps to scripts/layers.txt"
    else
      echo "check-layers: includes that cross the layers of scripts/layers.txt:" >&2
      printf '%s\n' "$out" >&2
      exit 1
    fi
    ;;
  *) echo "usage: scripts/check-layers.sh [--self-test | --root DIR]" >&2; exit 2 ;;
esac
