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

std::vector<int> Bumped(const game::ProgressList& list, int by) {
  std::vector<int> out = list ? *list : std::vector<int>();
  for (int& v : out) v = v % 4 + by;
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
  const std::vector<int> clear1 = Bumped(before.stage1Clear, 1), stars1 = Bumped(before.stage1Stars, 0);
  const std::vector<int> clear2 = Bumped(before.stage2Clear, 1), stars2 = Bumped(before.stage2Stars, 0);
  const int money = before.money / 2 + 7;
  failedWrites = 0;
  {
    auto batch = store->BeginBatch();
    SavedProgress::WriteStageClearList(*store, 1, clear1);
    SavedProgress::WriteStageStarList(*store, 1, stars1);
    SavedProgress::WriteStageClearList(*store, 2, clear2);
    SavedProgress::WriteStageStarList(*store, 2, stars2);
    SavedProgress::WriteMoneyAndStars(*store, money, before.starAllCount + 1);
    batch.Commit();
  }
  if (failedWrites == 0) {
    const game::ProgressRecord after = SavedProgress::Load(*store);
    if (*after.stage1Clear != clear1 || *after.stage1Stars != stars1 || *after.stage2Clear != clear2 ||
        *after.stage2Stars != stars2 || after.money != money || after.starAllCount != before.starAllCount + 1)
      fuzz_support::Fail("a settlement that reported no failure did not read back");
  }
  store.reset();
  fs::remove_all(dir);
  return 0;
}
