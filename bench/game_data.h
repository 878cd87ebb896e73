#pragma once
// The game's data for a bench built into the build tree's bench/ folder: the build tree's layout
// one level up. A bench cannot run without it, so a miss ends the bench with the reason.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/resources/data_folder.h"

namespace bench {

inline engine::DataFolder GameData(const std::filesystem::path& benchDir) {
  const engine::DataSearch search = engine::FindDataFolder(std::nullopt, benchDir.parent_path(), "bunstack");
  if (!search.found) {
    std::fprintf(stderr, "bench: no game data next to %s\n", benchDir.parent_path().c_str());
    std::exit(1);
  }
  return *search.found;
}

}  // namespace bench
