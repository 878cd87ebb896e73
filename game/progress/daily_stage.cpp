/*
 * Turns a calendar date into a stage, a random seed and a saved result. DayNumber is the common
 * key: the stage choice, the seed, the streak and the bests all work from that one integer.
 * DailyRun, held by the world, carries the date from the start of a run to RecordDaily, which
 * settles it. RecordDaily writes the bests to the store itself, but changes the statistics only in
 * the caller's object.
 */
#include "game/progress/daily_stage.h"

#include <charconv>
#include <ctime>

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_state.h"
#include "game/progress/daily_share.h"
#include "game/progress/player_script.h"
#include "game/progress/result_rules.h"
#include "game/progress/stage_catalogue.h"
#include "game/progress/statistics.h"

namespace game {

namespace {

constexpr std::string_view kBestsKey = "DAILYBESTS";
constexpr const char* kFullStar = "\xE2\x98\x85";   // ★
constexpr const char* kEmptyStar = "\xE2\x98\x86";  // ☆

// 2000 is a leap year and 1900 is not.
bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must be 1 to 12, as it indexes the table; ParseDate checks that first.
int DaysInMonth(int y, int m) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// A date the command line set, for tests and replays of a day.
struct DailyDateOverride {
  // Empty means the local date is used.
  std::optional<CivilDate> date;
};

// SplitMix64: a well-mixed seed from a small number.
std::uint64_t Mix(std::uint64_t x) {
  // Changing a constant or shift here changes the stage and the guests of every date.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

std::optional<CivilDate> ParseDate(std::string_view text) {
  // The length test comes first, which keeps the fixed positions read below inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t at, std::size_t length, int& out) {
    // from_chars would accept a minus sign, so each character is checked to be a digit.
    for (std::size_t i = at; i < at + length; ++i)
      if (text[i] < '0' || text[i] > '9') return false;
    auto [p, ec] = std::from_chars(text.data() + at, text.data() + at + length, out);
    return ec == std::errc() && p == text.data() + at + length;
  };
  CivilDate d;
  if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) return std::nullopt;
  // The month is tested before DaysInMonth uses it. 2027-02-29 fails here, 2028-02-29 passes.
  if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string FormatDate(const CivilDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

int DayNumber(const CivilDate& date) {
  // Days from civil (proleptic Gregorian), counted from 1970-01-01.
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  // Years are counted from March, which puts the leap day last, in eras of 400 years or 146097
  // days.
  const int era = y / 400;
  const int yoe = y - era * 400;
  const int mp = (date.month + 9) % 12;
  // Days since 1 March: April has mp 1, and (153 + 2) / 5 = 31 days come before it.
  const int doy = (153 * mp + 2) / 5 + date.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01, era is 4 and doe 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

CivilDate LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetDailyDate(engine::World& world, std::optional<CivilDate> date) {
  world.Global<DailyDateOverride>().date = date;
}

// The local date is read anew on each call and can change at midnight, so a run keeps its own
// copy.
CivilDate DailyDate(engine::World& world) {
  const auto& set = world.Global<DailyDateOverride>().date;
  return set ? *set : LocalToday();
}

const StageRow* DailyRow(const CivilDate& date, const std::vector<int>* clear1, const std::vector<int>* clear2,
                         bool secondCollectionOpen) {
  if (!clear1 || clear1->empty() || (*clear1)[0] != 1) return nullptr;
  std::vector<const StageRow*> open;
  for (const StageRow& row : StageCatalogue()) {
    const bool second = row.collection == DataCollection::EStageCollection::STAGE_2;
    // Each row is tested against its own collection's clear list.
    if ((!second || secondCollectionOpen) && StageOpens(row, second ? clear2 : clear1)) open.push_back(&row);
  }
  if (open.empty()) return nullptr;
  // The pick depends on the number of open rows as well as the date: a mixed value of 23 takes
  // index 2 of 7 rows, but index 7 of 8.
  return open[Mix(static_cast<std::uint64_t>(DayNumber(date))) % open.size()];
}

std::uint64_t DailySeed(const CivilDate& date) {
  // The second mix keeps the guests' seed apart from the value that picks the stage.
  return Mix(Mix(static_cast<std::uint64_t>(DayNumber(date))) ^ 0xB0575ull);
}

std::string StageName(const StageRow& row) {
  const int collection = row.collection == DataCollection::EStageCollection::STAGE_2 ? 2 : 1;
  // Stage numbers are stored from 0, so 2 in the first collection reads "1-3".
  return std::to_string(collection) + "-" + std::to_string(row.stageNumber + 1);
}

void CountDailyPlay(PlayStatistics& stats, int day) {
  if (stats.dailyLastDay != day) {
    // A last day of 0 means no play yet. With last day 100 and streak 3, day 101 gives 4 and day
    // 103 gives 1.
    stats.dailyStreak = stats.dailyLastDay != 0 && stats.dailyLastDay + 1 == day ? stats.dailyStreak + 1 : 1;
    stats.dailyLastDay = day;
  }
  // A repeat play on the same day skips the block above, so a stored streak of 0 is raised here.
  stats.dailyStreak = std::max(stats.dailyStreak, 1);
  stats.dailyBestStreak = std::max(stats.dailyBestStreak, stats.dailyStreak);
  ++stats.dailyPlays;
}

std::string GroupedNumber(int value) {
  // Widened before negating, because the lowest int has no positive counterpart.
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
  // Works from the right so that earlier positions stay valid: 1234567 becomes 1234,567, then
  // 1,234,567. Three digits give position 0 and no comma.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return value < 0 ? "-" + digits : digits;
}

std::string DailyLine(const CivilDate& date, int stars, int score, int streak) {
  std::string starMarks;
  for (int i = 0; i < 3; ++i) starMarks += i < stars ? kFullStar : kEmptyStar;
  // TRANSLATORS: the daily result's line the player may copy and share: date, stars (★★☆),
  // score and the days played in a row. Keep "Bunstack", the game's name.
  return engine::Fill(engine::Tr("Bunstack daily {date}: {stars} {score} (streak {days})"),
                      {{"date", FormatDate(date)},
                       {"stars", starMarks},
                       {"score", GroupedNumber(score)},
                       {"days", std::to_string(streak)}});
}

DailyBests DailyBests::Load(const engine::SettingsStore& store) {
  DailyBests b;
  b.pairs = SavedProgress::ReadList(store, kBestsKey, "", 2 * kDays);
  return b;
}

void DailyBests::Write(engine::SettingsStore& store) const {
  store.SetString(kBestsKey, SavedProgress::FormatList(pairs, 2 * kDays));
}

std::optional<int> DailyBests::Of(int day) const {
  // The i + 1 bound skips an unpaired last number, and day 0 marks an empty pair.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (pairs[i] == day && day != 0) return pairs[i + 1];
  return std::nullopt;
}

bool DailyBests::Offer(int day, int score) {
  // Pads with zeros to 30 pairs, so a free place is simply a pair with day 0.
  pairs.resize(2 * static_cast<std::size_t>(kDays), 0);
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (pairs[i] == day) {
      // Equalling the kept best is not a new best.
      if (score <= pairs[i + 1]) return false;
      pairs[i + 1] = score;
      return true;
    }
  // A new day takes the place of the oldest (or an empty) one.
  std::size_t oldest = 0;
  // Empty pairs have the lowest day, 0, and are filled first. The pairs therefore end up in no
  // date order.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (pairs[i] < pairs[oldest]) oldest = i;
  pairs[oldest] = day;
  pairs[oldest + 1] = score;
  return true;
}

DailyRun& DailyRun::Of(engine::World& world) { return world.Global<DailyRun>(); }

void RecordDaily(engine::World& world, engine::SettingsStore& store, PlayStatistics& stats, int stars, int score) {
  DailyRun& run = DailyRun::Of(world);
  // Uses the date the run began with, so a stage finished after midnight still counts for its own
  // day.
  const int day = DayNumber(run.date);
  // Must come before DailyLine, which prints the updated streak.
  CountDailyPlay(stats, day);
  DailyBests bests = DailyBests::Load(store);
  bests.Offer(day, score);
  bests.Write(store);
  run.stars = stars;
  run.score = score;
  run.line = DailyLine(run.date, stars, score, stats.dailyStreak);
  // The run is over, but the line set above keeps IsTheDaily true until it is cleared.
  run.running = false;
  DailyShare::Show(world, run.line);
}

}  // namespace game
