// Any file at all as the saved progress: opening it either works (a damaged file is moved
// aside and a fresh store made) or fails with an exception, never a crash; the progress then
// loads, a settlement is saved, and what was saved reads back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/settings/data_dir.h"
#include "engine/settings/settings_store.h"
#include "fuzz/fuzz_support.h"
#include "game/core/saved_progress.h"

namespace fs = std::filesystem;
using game::SavedProgress;

namespace {

int failedWrites = 0;

// A settlement as the game makes one: each stage's stars go up by one (0 to 3), and a stage
// with stars is cleared.
struct Lists {
  std::vector<int> clear, stars;
};
Lists Settled(const game::ProgressList& clear, const game::ProgressList& stars) {
  Lists out{clear ? *clear : std::vector<int>(), stars ? *stars : std::vector<int>()};
  out.clear.resize(out.stars.size(), 0);
  for (std::size_t i = 0; i < out.stars.size(); ++i) {
    out.stars[i] = (((out.stars[i] % 4) + 4) % 4 + 1) % 4;
    out.clear[i] = out.stars[i] > 0 || out.clear[i] == 1 ? 1 : 0;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::Quiet();
  engine::Log::SetSink([](engine::LogLevel level, std::string_view) {
    if (level == engine::LogLevel::Error) ++failedWrites;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = fuzz_support::Scratch() / "data";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = engine::SettingsFileIn(dir);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  std::unique_ptr<engine::SettingsStore> store;
  try {
    store = engine::SettingsStore::Open(file);
  } catch (const std::runtime_error&) {
    return 0;  // told the player; nothing else to check
  }
  const game::ProgressRecord before = SavedProgress::Load(*store);
  (void)SavedProgress::ReadBestScore(*store);

  // A settlement: both lists of both collections and the wallet with the star total, at once.
  const auto [clear1, stars1] = Settled(before.stage1Clear, before.stage1Stars);
  const auto [clear2, stars2] = Settled(before.stage2Clear, before.stage2Stars);
  const int money = before.money / 2 + 7;  // any wallet at all
  // The star total a settlement writes is the sum of the lists it writes (the lists are what
  // a load trusts).
  int starTotal = 0;
  for (const std::vector<int>* list : {&stars1, &stars2})
    for (const int stars : *list) starTotal += stars;
  failedWrites = 0;
  {
    auto batch = store->BeginBatch();
    SavedProgress::WriteStageClearList(*store, 1, clear1);
    SavedProgress::WriteStageStarList(*store, 1, stars1);
    SavedProgress::WriteStageClearList(*store, 2, clear2);
    SavedProgress::WriteStageStarList(*store, 2, stars2);
    SavedProgress::WriteMoneyAndStars(*store, money, starTotal);
    batch.Commit();
  }
  if (failedWrites == 0) {
    const game::ProgressRecord after = SavedProgress::Load(*store);
    std::string differ;
    if (*after.stage1Clear != clear1) differ += " STAGE1N";
    if (*after.stage1Stars != stars1) differ += " STAGE1SC";
    if (*after.stage2Clear != clear2) differ += " STAGE2N";
    if (*after.stage2Stars != stars2) differ += " STAGE2SC";
    if (after.money != money) differ += " PLAYERMONEY " + std::to_string(after.money) + " for " + std::to_string(money);
    if (after.starAllCount != starTotal)
      differ += " STARALLCOUNT " + std::to_string(after.starAllCount) + " for " + std::to_string(starTotal);
    if (!differ.empty()) fuzz_support::Fail("a settlement that reported no failure read back different:" + differ);
  }
  store.reset();
  fs::remove_all(dir);
  return 0;
}
