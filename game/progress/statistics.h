#pragma once
// The player's lifetime statistics: counters kept in the settings store, one key each (listed in
// statistics.cpp), plus the last score-mode scores and the earned-achievement flags.
//
// Events of a stage are counted where the rules decide them (the recipe check's judgment, the
// fever's start and end, the stage clock) into a StageTally that lives in memory for the stage;
// the settlement folds the tally into the saved statistics in the same store batch as the
// stars, clears and money it belongs to, so a crash keeps both or neither. A stage left before
// its settlement adds nothing. Truck purchases add to the money spent in the purchase's batch.
//
// Reading is lenient like the rest of the progress: an absent key reads 0 (an old save loads
// with zeros), a value that is no number reads 0, and a negative count reads 0.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/data_collection.h"

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace game {

struct PlayStatistics {
  static constexpr int kScoreHistoryLength = 20;

  int burgersServed = 0;           // every burger closed for a guest, fever burgers included
  std::array<int, 5> judgments{};  // perfect, great, nice, ok, wrong (EGuestJudgment order)
  int guestsLost = 0;              // guests whose patience ran out
  int fevers = 0;
  int feverBurgers = 0;
  int cleanFevers = 0;        // fevers in which every burger earned the bonus
  int perfectRun = 0;         // perfects in a row now (carried from stage to stage)
  int longestPerfectRun = 0;  // the longest such run
  int tallestBurger = 0;      // most toppings on an accepted burger
  int stagesCleared = 0;      // cleared settlements (a stage cleared twice counts twice)
  int relaxedClears = 0;      // of those, in Relaxed mode
  int standardClears = 0;     // and without it
  int moneyEarned = 0;
  int moneySpent = 0;
  int playSeconds = 0;  // stage clock time, whole seconds
  int scoreGames = 0;
  std::array<int, 3> trickGuestsServed{};  // swap, lid, decoy
  int dailyPlays = 0;
  int dailyStreak = 0;            // days in a row the daily stage was played, up to the last one
  int dailyBestStreak = 0;        // the longest such streak
  int dailyLastDay = 0;           // day number of the last daily played (0 = never)
  std::vector<int> scoreHistory;  // the last score-mode scores, oldest first (at most 20)
  std::vector<int> achievements;  // 1 = earned, by achievement index

  [[nodiscard]] static PlayStatistics Load(const engine::SettingsStore& store);
  // Every key, in one batch of its own (or the open one).
  void Write(engine::SettingsStore& store) const;
  // Keeps the last 20.
  void AddScore(int score);
};

// What one stage has counted so far. One per run (World::Global), started afresh when a stage
// starts.
struct StageTally {
  int burgers = 0;
  std::array<int, 5> judgments{};
  int fevers = 0;
  int feverBurgers = 0;
  int cleanFevers = 0;
  int guestsLost = 0;
  int tallestBurger = 0;
  std::array<int, 3> trickGuestsServed{};
  float seconds = 0.0f;
  // The perfect runs of the stage: those before its first other judgment (added to the run the
  // statistics carry in), the longest one between, and the one it ends on.
  int leadingPerfects = 0;
  bool runBroken = false;
  int longestInside = 0;
  int trailingPerfects = 0;
  // The fever being played: its burgers so far and whether each earned the bonus.
  bool inFever = false;
  int feverBurgersNow = 0;
  bool feverClean = true;

  [[nodiscard]] static StageTally& Of(engine::World& world);
  static void Begin(engine::World& world) { Of(world) = StageTally{}; }

  // A judged burger with `toppings` pieces between its buns, on a stage whose tricks are
  // `gimmick` when the guest is a trick guest.
  void Judged(DataCollection::EGuestJudgment judgment, int toppings, bool trickGuest, DataCollection::EGimmick gimmick);
  void FeverStarted();
  void FeverBurger(bool bonus);
  void FeverEnded();
  void GuestLost() { ++guestsLost; }
  void ClockRan(float dt) { seconds += dt; }

  // Adds this stage to `stats` (counters, perfect runs, tallest burger, clock).
  void FoldInto(PlayStatistics& stats) const;
};

// The statistics and earned achievement ids as `bunstack --stats` prints them.
[[nodiscard]] nlohmann::ordered_json StatisticsJson(const engine::SettingsStore& store);

// The settlement's part: made when the settlement starts (it notes the wallet), Record called
// inside the settlement's batch once the outcome is known. Record writes the statistics (and the
// daily record when the daily stage was played), marks the achievements now earned and shows
// their toasts.
class StatisticsSettlement {
 public:
  explicit StatisticsSettlement(engine::World& world);
  StatisticsSettlement(const StatisticsSettlement&) = delete;
  StatisticsSettlement& operator=(const StatisticsSettlement&) = delete;
  void Record(engine::SettingsStore& store);

 private:
  engine::World& world_;
  int walletBefore_ = 0;
};

// A truck bought for `cost`: inside the purchase's batch.
void RecordPurchase(engine::World& world, engine::SettingsStore& store, int cost);

}  // namespace game
