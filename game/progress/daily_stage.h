#pragma once
// The daily stage: one of the catalogue's stages, chosen by the local date among those the
// player has opened, with guests and orders drawn from a seed made of the date, so every player
// (and every replay of a day) meets the same line. It opens once stage 1-1 is cleared, keeps its
// own best per date and a streak of days played, and ends with a line to share:
//   Bunstack daily 2027-01-04: ★★★ 9,400 (streak 3)
// The entry is the map's "DailyButton"; its panel is made by code when opened.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node_ref.h"
#include "game/progress/stage_map.h"

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace game {

struct StageRow;
struct PlayStatistics;

struct CivilDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// "2027-01-04" exactly (four, two and two digits, a real day); nullopt otherwise.
[[nodiscard]] std::optional<CivilDate> ParseDate(std::string_view text);
[[nodiscard]] std::string FormatDate(const CivilDate& date);
// Days since 1970-01-01.
[[nodiscard]] int DayNumber(const CivilDate& date);
// The machine's local date now.
[[nodiscard]] CivilDate LocalToday();

// The date the daily stage is played for: the one the command line set, else the local date.
void SetDailyDate(engine::World& world, std::optional<CivilDate> date);
[[nodiscard]] CivilDate DailyDate(engine::World& world);

// The stage of `date` among the rows `clear1` / `clear2` open (the second collection's only once
// its page is open); nullptr while 1-1 is not cleared.
[[nodiscard]] const StageRow* DailyRow(const CivilDate& date, const std::vector<int>* clear1,
                                       const std::vector<int>* clear2, bool secondCollectionOpen);
// The seed of the day's guests and orders.
[[nodiscard]] std::uint64_t DailySeed(const CivilDate& date);
// "1-3", "2-12".
[[nodiscard]] std::string StageName(const StageRow& row);
// Counts a play on `day` into the streak: the same day keeps it, the next day adds one, any
// other day starts again at 1.
void CountDailyPlay(PlayStatistics& stats, int day);
// "Bunstack daily 2027-01-04: ★★☆ 9,400 (streak 3)".
[[nodiscard]] std::string DailyLine(const CivilDate& date, int stars, int score, int streak);
// 9400 -> "9,400".
[[nodiscard]] std::string GroupedNumber(int value);

// The best of each date played, as pairs of day number and score, the latest 30 days kept.
struct DailyBests {
  static constexpr int kDays = 30;
  std::vector<int> pairs;  // day, score, day, score ...
  [[nodiscard]] static DailyBests Load(const engine::SettingsStore& store);
  void Write(engine::SettingsStore& store) const;
  // The best of `day`, or nullopt when it was not played.
  [[nodiscard]] std::optional<int> Of(int day) const;
  // Keeps the higher of the kept best and `score`; true when `score` is a new best.
  bool Offer(int day, int score);
};

// The daily stage being played: set when its panel starts it, cleared when any stage starts.
struct DailyRun {
  bool running = false;
  CivilDate date;
  std::string stage;  // the catalogue stage it plays, "1-3"
  std::string line;   // the share line, once settled
  int stars = 0;
  int score = 0;
  [[nodiscard]] static DailyRun& Of(engine::World& world);
  // The stage being played, or the one just settled (its run is over, its line stays), is the
  // daily stage: it offers no next stage and clears no catalogue stage.
  [[nodiscard]] bool IsTheDaily() const { return running || !line.empty(); }
};

// The daily record of a settled daily stage (streak, best of the date, share line), inside the
// settlement's batch; `score` is what the stage paid into the wallet.
void RecordDaily(engine::World& world, engine::SettingsStore& store, PlayStatistics& stats, int stars, int score);

// Retry after the daily stage's result plays the daily stage again, and Next opens nothing (it
// has no next stage). False when the stage just left was no daily stage.
bool DailyFollowUp(engine::World& world, bool retry);

// The map's daily button.
class DailyStage : public StageMap {
 public:
  static constexpr std::string_view kTypeName = "DailyStage";
  static constexpr const char* kPanelName = "DailyPanel";

  void OnFirstFrame() override;  // hidden until 1-1 is cleared
  void Init() override;
  void MenuOpen() override;
  void MenuClose() override;
  void StageStart();

 private:
  const StageRow* TodayRow();
  engine::NodeRef _panel;
  std::vector<engine::ComponentRef<engine::Button>> _buttons;
};

}  // namespace game
