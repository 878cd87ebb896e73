#pragma once
// A data folder whose saved progress has the first stages of each collection cleared with three
// stars and the tutorial seen, so a benchmark can open a later stage straight from the map.
#include <cstddef>
#include <filesystem>
#include <vector>

#include "engine/settings/data_dir.h"
#include "engine/settings/settings_store.h"
#include "game/core/saved_progress.h"

namespace bench {

inline void SeedClearedStages(const std::filesystem::path& dataDir, int firstCollection, int secondCollection) {
  using game::SavedProgress;
  std::filesystem::create_directories(dataDir);
  auto store = engine::SettingsStore::Open(engine::SettingsFileIn(dataDir));
  auto batch = store->BeginBatch();
  const int counts[] = {firstCollection, secondCollection};
  for (int collection = 1; collection <= 2; ++collection) {
    const auto length = static_cast<std::size_t>(SavedProgress::CollectionLength(collection));
    std::vector<int> clear(length, 0), stars(length, 0);
    for (std::size_t i = 0; i < length && static_cast<int>(i) < counts[collection - 1]; ++i) clear[i] = 1, stars[i] = 3;
    SavedProgress::WriteStageClearList(*store, collection, clear);
    SavedProgress::WriteStageStarList(*store, collection, stars);
  }
  SavedProgress::WriteMoneyAndStars(*store, SavedProgress::kDefaultMoney, 3 * (firstCollection + secondCollection));
  SavedProgress::WriteTutorial(*store, {1});
  batch.Commit();
}

}  // namespace bench
