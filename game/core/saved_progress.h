#pragma once
// The player's progress in the settings store: every key, its format and default, one reader
// and one writer per key. The game reads the whole record once when the title is left, then
// writes each change through at once. Lists are decimal integers joined by "," with no spaces.
//
// Reading is lenient: a list shorter than its array (an older, 10-entry stage list), an element
// that holds no number, or any other hand-edited value reads as 0 where it is missing or bad;
// nothing here throws. One number reader serves every kind of value (its rules are written
// beside it in saved_progress.cpp): "3", "+3", "3.0" and "3e0" all read as 3, and a number
// beyond the int range stops at its edge before the field's own range applies. Load writes one
// log line for each key whose value it had to mend, and mends only what cannot be meant: a
// number stored as text (or as a value of a kind no writer produces) is read as that number; a
// star count outside 0-3 is brought into range; the default truck is always owned; a chosen
// truck that is not owned falls back to it; and the star total is the sum of the star lists
// over the stages the clear lists mark cleared, which are the truth. Writers always write the
// full length.
//
// A settlement changes several keys at once; wrap its writes in one store batch so a crash
// leaves all of them as before or all as after:
//   auto batch = store.BeginBatch();
//   SavedProgress::WriteStageStarList(store, 1, stars);
//   SavedProgress::WriteStageClearList(store, 1, clears);
//   SavedProgress::WriteMoneyAndStars(store, money, totalStars);
//   batch.Commit();
// Writers called while a batch is open join it (the store nests batches).
//
// Every save point of the game writes the whole progress (WriteAll), not only the keys it
// changed, so one write that lands mends every earlier one the disk refused.
//
// Who writes what:
//   stage manager   STAGE<n>N, STAGE<n>SC, PLAYERMONEY + STARALLCOUNT (one settlement batch)
//   player          TUTORIALSAVE (WriteTutorial), BESTSCORE (ReadBestScore / WriteBestScore)
//   truck garage    TRUCKTYPE (WriteTruckInventory), NOWTRUCKTYPE (WriteNowTruck),
//                   PLAYERMONEY (WriteMoney); a purchase writes inventory and money in one batch
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SettingsStore;
}

namespace game {

// A progress array shared by the game manager and the player (the same object, never a copy).
using ProgressList = std::shared_ptr<std::vector<int>>;

namespace keys {
inline constexpr std::string_view kPlayerMoney = "PLAYERMONEY";
inline constexpr std::string_view kPlayerDiamond = "PLAYERDIAMOND";
inline constexpr std::string_view kTutorialSave = "TUTORIALSAVE";
inline constexpr std::string_view kStarAllCount = "STARALLCOUNT";
inline constexpr std::string_view kStagePage = "STAGEPAGE";
inline constexpr std::string_view kStage1N = "STAGE1N";
inline constexpr std::string_view kStage2N = "STAGE2N";
inline constexpr std::string_view kStage1SC = "STAGE1SC";
inline constexpr std::string_view kStage2SC = "STAGE2SC";
// Nothing writes the first collection's hidden flags; they keep a key of their own anyway.
inline constexpr std::string_view kStage1Hidden = "STAGE1H";
inline constexpr std::string_view kNowTruckType = "NOWTRUCKTYPE";
inline constexpr std::string_view kTruckType = "TRUCKTYPE";
inline constexpr std::string_view kBestScore = "BESTSCORE";
}  // namespace keys

// Everything GameLoad reads (all but BESTSCORE, which the player and the score panel read).
struct ProgressRecord {
  int money = 100;
  int diamond = 0;
  int starAllCount = 0;
  int stagePage = 0;
  int nowTruckSkin = 0;
  ProgressList tutorial;        // 1 entry
  ProgressList stage1Clear;     // kStage1Length entries
  ProgressList stage2Clear;     // kStage2Length entries
  ProgressList stage1Stars;     // kStage1Length entries
  ProgressList stage2Stars;     // kStage2Length entries
  ProgressList stage1Hidden;    // 3 entries
  ProgressList truckInventory;  // 5 entries
};

class SavedProgress {
 public:
  // As long as the stage collections, so every stage can be rated and saved.
  static constexpr int kStage1Length = 15;
  static constexpr int kStage2Length = 12;
  static constexpr int kHiddenLength = 3;
  static constexpr int kTruckLength = 5;
  static constexpr int kTutorialLength = 1;
  static constexpr int kDefaultMoney = 100;

  // --- formats ---------------------------------------------------------------------------
  // `length` entries from a comma-joined list, each read as a number (see the top of this
  // file); missing entries and entries that hold no number are 0, extra entries are ignored.
  [[nodiscard]] static std::vector<int> ParseList(std::string_view text, int length);
  // Entries 0..length-1 joined by ","; entries the list lacks are written as 0.
  [[nodiscard]] static std::string FormatList(const std::vector<int>& list, int length);
  // "STAGE" + collection + "N" / "SC" (collection 1 or 2).
  [[nodiscard]] static std::string ClearListKey(int collection);
  [[nodiscard]] static std::string StarListKey(int collection);
  // 15 for collection 1, 12 for collection 2 (0 for anything else).
  [[nodiscard]] static int CollectionLength(int collection);

  // --- reading ---------------------------------------------------------------------------
  // A fresh player's record, what a run holds before the title is left: every list zeroed at
  // its full length, 100 money, the default truck owned and chosen.
  [[nodiscard]] static ProgressRecord Fresh();
  // The whole record, each list a new array of its full length; absent keys take defaults.
  [[nodiscard]] static ProgressRecord Load(const engine::SettingsStore& store);
  [[nodiscard]] static std::vector<int> ReadList(const engine::SettingsStore& store, std::string_view key,
                                                 std::string_view defaultValue, int length);
  [[nodiscard]] static int ReadBestScore(const engine::SettingsStore& store);

  // --- writing (each durable on return, or on the open batch's commit) --------------------
  // Clear list / star list of collection 1 or 2, full collection length.
  static void WriteStageClearList(engine::SettingsStore& store, int collection, const std::vector<int>& list);
  static void WriteStageStarList(engine::SettingsStore& store, int collection, const std::vector<int>& list);
  // "PLAYERMONEY" then "STARALLCOUNT", in one batch of their own (or the open one).
  static void WriteMoneyAndStars(engine::SettingsStore& store, int money, int starAllCount);
  static void WriteMoney(engine::SettingsStore& store, int money);
  // "TUTORIALSAVE": the decimal text of entry 0 alone.
  static void WriteTutorial(engine::SettingsStore& store, const std::vector<int>& tutorial);
  static void WriteBestScore(engine::SettingsStore& store, int score);
  // "TRUCKTYPE": five owned flags; "NOWTRUCKTYPE": the chosen skin.
  static void WriteTruckInventory(engine::SettingsStore& store, const std::vector<int>& owned);
  static void WriteNowTruck(engine::SettingsStore& store, int skin);
  // Deletes every key (the game's "delete my data").
  static void DeleteAll(engine::SettingsStore& store);

  // Every key the game writes, from `record` (money, star total, tutorial, the four stage
  // lists, the truck inventory and the chosen truck) and `bestScore`, in one batch of its own
  // (or the open one). Returns what the batch's Commit returns.
  static bool WriteAll(engine::SettingsStore& store, const ProgressRecord& record, int bestScore);

  // An integer key read leniently (see the top of this file); `defaultValue` when absent or
  // when it holds no number, with a log line naming the key whenever the value was mended.
  [[nodiscard]] static int ReadInt(const engine::SettingsStore& store, std::string_view key, int defaultValue);
};

}  // namespace game
