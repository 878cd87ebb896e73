#include "game/core/saved_progress.h"

#include <algorithm>
#include <charconv>

#include "engine/settings/settings_store.h"

namespace game {

namespace {

constexpr std::string_view kStage1Default = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
constexpr std::string_view kStage2Default = "0,0,0,0,0,0,0,0,0,0,0,0";
constexpr std::string_view kHiddenDefault = "0,0,0";
constexpr std::string_view kTruckDefault = "1,0,0,0,0";
constexpr std::string_view kTutorialDefault = "0";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// A decimal 32-bit integer making up the whole element, else 0.
int ParseEntry(std::string_view element) {
  element = Trim(element);
  int value = 0;
  auto [end, error] = std::from_chars(element.data(), element.data() + element.size(), value);
  if (error != std::errc() || end != element.data() + element.size()) return 0;
  return value;
}

ProgressList MakeList(std::vector<int> values) { return std::make_shared<std::vector<int>>(std::move(values)); }

}  // namespace

std::vector<int> SavedProgress::ParseList(std::string_view text, int length) {
  std::vector<int> out(static_cast<std::size_t>(std::max(length, 0)), 0);
  std::size_t start = 0;
  for (std::size_t i = 0; i < out.size() && start <= text.size(); ++i) {
    const std::size_t comma = text.find(',', start);
    const std::size_t stop = comma == std::string_view::npos ? text.size() : comma;
    out[i] = ParseEntry(text.substr(start, stop - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

std::string SavedProgress::FormatList(const std::vector<int>& list, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) {
    if (i > 0) out += ',';
    out += std::to_string(static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : 0);
  }
  return out;
}

std::string SavedProgress::ClearListKey(int collection) { return "STAGE" + std::to_string(collection) + "N"; }
std::string SavedProgress::StarListKey(int collection) { return "STAGE" + std::to_string(collection) + "SC"; }

int SavedProgress::CollectionLength(int collection) {
  switch (collection) {
    case 1: return kStage1Length;
    case 2: return kStage2Length;
    default: return 0;
  }
}

std::vector<int> SavedProgress::ReadList(const engine::SettingsStore& store, std::string_view key,
                                         std::string_view defaultValue, int length) {
  return ParseList(store.GetString(key, defaultValue), length);
}

ProgressRecord SavedProgress::Load(const engine::SettingsStore& store) {
  // The order the game has always read them in.
  ProgressRecord r;
  r.money = store.GetInt(keys::kPlayerMoney, kDefaultMoney);
  r.diamond = store.GetInt(keys::kPlayerDiamond, 0);
  r.tutorial = MakeList(ReadList(store, keys::kTutorialSave, kTutorialDefault, kTutorialLength));
  r.starAllCount = store.GetInt(keys::kStarAllCount, 0);
  r.stagePage = store.GetInt(keys::kStagePage, 0);
  r.stage1Clear = MakeList(ReadList(store, keys::kStage1N, kStage1Default, kStage1Length));
  r.stage2Clear = MakeList(ReadList(store, keys::kStage2N, kStage2Default, kStage2Length));
  r.stage1Stars = MakeList(ReadList(store, keys::kStage1SC, kStage1Default, kStage1Length));
  r.stage2Stars = MakeList(ReadList(store, keys::kStage2SC, kStage2Default, kStage2Length));
  r.stage1Hidden = MakeList(ReadList(store, keys::kStage1Hidden, kHiddenDefault, kHiddenLength));
  r.nowTruckSkin = store.GetInt(keys::kNowTruckType, 0);
  r.truckInventory = MakeList(ReadList(store, keys::kTruckType, kTruckDefault, kTruckLength));
  return r;
}

int SavedProgress::ReadBestScore(const engine::SettingsStore& store) { return store.GetInt(keys::kBestScore, 0); }

void SavedProgress::WriteStageClearList(engine::SettingsStore& store, int collection, const std::vector<int>& list) {
  const int length = CollectionLength(collection);
  if (length == 0) return;
  store.SetString(ClearListKey(collection), FormatList(list, length));
}

void SavedProgress::WriteStageStarList(engine::SettingsStore& store, int collection, const std::vector<int>& list) {
  const int length = CollectionLength(collection);
  if (length == 0) return;
  store.SetString(StarListKey(collection), FormatList(list, length));
}

void SavedProgress::WriteMoneyAndStars(engine::SettingsStore& store, int money, int starAllCount) {
  auto batch = store.BeginBatch();
  store.SetInt(keys::kPlayerMoney, money);
  store.SetInt(keys::kStarAllCount, starAllCount);
  batch.Commit();
}

void SavedProgress::WriteMoney(engine::SettingsStore& store, int money) { store.SetInt(keys::kPlayerMoney, money); }

void SavedProgress::WriteTutorial(engine::SettingsStore& store, const std::vector<int>& tutorial) {
  store.SetString(keys::kTutorialSave, std::to_string(tutorial.empty() ? 0 : tutorial[0]));
}

void SavedProgress::WriteBestScore(engine::SettingsStore& store, int score) { store.SetInt(keys::kBestScore, score); }

void SavedProgress::WriteTruckInventory(engine::SettingsStore& store, const std::vector<int>& owned) {
  store.SetString(keys::kTruckType, FormatList(owned, kTruckLength));
}

void SavedProgress::WriteNowTruck(engine::SettingsStore& store, int skin) { store.SetInt(keys::kNowTruckType, skin); }

void SavedProgress::DeleteAll(engine::SettingsStore& store) { store.DeleteAll(); }

}  // namespace game
