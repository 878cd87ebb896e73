/*
 * Keeps lifetime counters in the settings store and feeds them from a per-stage tally. During a
 * stage the tally counts judgments, fevers and perfect runs in memory; at settlement Record loads
 * the saved statistics, folds the tally in, adds money and clears, and resets the tally.
 * Settlements and purchases both finish in MarkWriteAndShow, which checks achievements against the
 * live player's progress before writing, so new flags are saved with the counters that earned
 * them. One key table drives both loading and writing, and sums are held between 0 and the largest
 * int.
 */
#include "game/progress/statistics.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "game/core/play_state.h"
#include "game/core/saved_progress.h"
#include "game/core/stage_state.h"
#include "game/progress/achievement_toast.h"
#include "game/progress/achievements.h"
#include "game/progress/daily_stage.h"
#include "game/progress/player_script.h"

namespace game {

namespace {

using DataCollection::EGimmick;
using DataCollection::EGuestJudgment;

// Ties a store key to one field of PlayStatistics. Exactly one of the three member pointers is
// set; index matters only for the two array kinds.
struct CounterKey {
  std::string_view key;
  int PlayStatistics::*single;
  std::array<int, 5> PlayStatistics::*five;
  std::array<int, 3> PlayStatistics::*three;
  std::size_t index;
};

constexpr CounterKey Single(std::string_view key, int PlayStatistics::*field) {
  return {key, field, nullptr, nullptr, 0};
}
constexpr CounterKey Judgment(std::string_view key, std::size_t i) {
  return {key, nullptr, &PlayStatistics::judgments, nullptr, i};
}
constexpr CounterKey Trick(std::string_view key, std::size_t i) {
  return {key, nullptr, nullptr, &PlayStatistics::trickGuestsServed, i};
}

// Every counter and its key. New keys only: nothing here was ever stored under another meaning.
const CounterKey kCounters[] = {
    Single("STATBURGERS", &PlayStatistics::burgersServed),
    Judgment("STATPERFECT", 0),
    Judgment("STATGREAT", 1),
    Judgment("STATNICE", 2),
    Judgment("STATOK", 3),
    Judgment("STATWRONG", 4),
    Single("STATGUESTSLOST", &PlayStatistics::guestsLost),
    Single("STATFEVERS", &PlayStatistics::fevers),
    Single("STATFEVERBURGERS", &PlayStatistics::feverBurgers),
    Single("STATCLEANFEVERS", &PlayStatistics::cleanFevers),
    Single("STATPERFECTRUN", &PlayStatistics::perfectRun),
    Single("STATLONGESTPERFECTRUN", &PlayStatistics::longestPerfectRun),
    Single("STATTALLESTBURGER", &PlayStatistics::tallestBurger),
    Single("STATSTAGESCLEARED", &PlayStatistics::stagesCleared),
    Single("STATRELAXEDCLEARS", &PlayStatistics::relaxedClears),
    Single("STATSTANDARDCLEARS", &PlayStatistics::standardClears),
    Single("STATMONEYEARNED", &PlayStatistics::moneyEarned),
    Single("STATMONEYSPENT", &PlayStatistics::moneySpent),
    Single("STATPLAYSECONDS", &PlayStatistics::playSeconds),
    Single("STATSCOREGAMES", &PlayStatistics::scoreGames),
    Trick("STATSWAPSERVED", 0),
    Trick("STATLIDSERVED", 1),
    Trick("STATDECOYSERVED", 2),
    Single("DAILYPLAYS", &PlayStatistics::dailyPlays),
    Single("DAILYSTREAK", &PlayStatistics::dailyStreak),
    Single("DAILYBESTSTREAK", &PlayStatistics::dailyBestStreak),
    Single("DAILYLASTDAY", &PlayStatistics::dailyLastDay),
};
constexpr std::string_view kScoreHistory = "STATSCOREHISTORY";
constexpr std::string_view kAchievementFlags = "ACHIEVEMENTS";
constexpr std::array<const char*, 5> kJudgmentWords = {"perfect", "great", "nice", "ok", "wrong"};

// A template so that Load gets a writable slot and Write a const one from the same table. The last
// return assumes the three-entry pointer is set, so a new kind of counter needs its own branch
// here.
template <class Statistics>
auto& Slot(Statistics& s, const CounterKey& c) {
  if (c.single) return s.*c.single;
  if (c.five) return (s.*c.five)[c.index];
  return (s.*c.three)[c.index];
}

// The sum is formed in long long and then clamped, so 2147483647 plus 1 stays at 2147483647
// instead of overflowing, and a total below zero becomes 0.
int Capped(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, 2147483647)); }
int Add(int a, long long b) { return Capped(static_cast<long long>(a) + b); }

}  // namespace

AchievementFacts AchievementFactsOf(const engine::SettingsStore& store) {
  return AchievementFactsOf(store, PlayStatistics::Load(store));
}

// Takes the statistics from the caller, so counts not yet written can be judged together with
// stored progress.
AchievementFacts AchievementFactsOf(const engine::SettingsStore& store, PlayStatistics stats) {
  AchievementFacts f;
  f.stats = std::move(stats);
  const ProgressRecord record = SavedProgress::Load(store);
  // An absent list becomes an empty one, so readers of the facts need only check sizes.
  auto list = [](const ProgressList& l) { return l ? *l : std::vector<int>(); };
  f.stage1Clear = list(record.stage1Clear);
  f.stage2Clear = list(record.stage2Clear);
  f.stage1Stars = list(record.stage1Stars);
  f.stage2Stars = list(record.stage2Stars);
  f.trucksOwned = list(record.truckInventory);
  f.bestScore = SavedProgress::ReadBestScore(store);
  return f;
}

namespace {

// The facts as the game holds them now: the player's arrays are ahead of the store until the
// settlement's batch writes them.
AchievementFacts FactsNow(engine::World& world, const engine::SettingsStore& store, PlayStatistics stats) {
  // Starts from the stored facts and replaces only the lists the player really holds; an absent
  // list keeps its stored value. The best score still comes from the store.
  AchievementFacts f = AchievementFactsOf(store, std::move(stats));
  if (const PlayerScript* p = PlayerScript::Find(world)) {
    auto take = [](const ProgressList& l, std::vector<int>& out) {
      if (l) out = *l;
    };
    take(p->_stageMap_0_Clear_Normal, f.stage1Clear);
    take(p->_stageMap_1_Clear_Normal, f.stage2Clear);
    take(p->_stageMap_0_Clear_Normal_StarCount, f.stage1Stars);
    take(p->_stageMap_1_Clear_Normal_StarCount, f.stage2Stars);
    take(p->_playerTruckInven, f.trucksOwned);
  }
  return f;
}

// Marks what now holds, writes the statistics and shows a toast for each new one.
void MarkWriteAndShow(engine::World& world, engine::SettingsStore& store, PlayStatistics stats) {
  // The statistics move into the facts here, so from this point facts.stats is the copy to mark
  // and write; stats must not be used again.
  AchievementFacts facts = FactsNow(world, store, std::move(stats));
  const std::vector<int> earned = MarkEarned(facts);
  // Has to follow MarkEarned: written earlier, the new flags would be missing from the store and
  // the same achievements could be announced again next time.
  facts.stats.Write(store);
  for (int i : earned) AchievementToast::Show(world, Achievements()[static_cast<std::size_t>(i)]);
}

}  // namespace

PlayStatistics PlayStatistics::Load(const engine::SettingsStore& store) {
  PlayStatistics s;
  for (const CounterKey& c : kCounters) Slot(s, c) = std::max(0, SavedProgress::ReadInt(store, c.key, 0));
  // The history keeps its length in its first entry, so a short history reads back as short.
  const std::vector<int> history = SavedProgress::ReadList(store, kScoreHistory, "0", kScoreHistoryLength + 1);
  // The first entry is the count: 3 means entries 1 to 3 are scores and the rest is filler. A
  // damaged count such as 50 is cut to 20, which keeps the loop inside the list as long as
  // ReadList returns the full length asked for.
  const int n = std::clamp(history[0], 0, kScoreHistoryLength);
  for (int i = 1; i <= n; ++i) s.scoreHistory.push_back(std::max(0, history[static_cast<std::size_t>(i)]));
  const int achievements = static_cast<int>(Achievements().size());
  // Asks for one flag per achievement, because flags are matched to achievements by position.
  // Reordering the achievements would hand old flags to the wrong ones.
  s.achievements = SavedProgress::ReadList(store, kAchievementFlags, "", achievements);
  // Only an exact 1 counts as earned; every other stored value becomes 0.
  for (int& flag : s.achievements) flag = flag == 1 ? 1 : 0;
  return s;
}

void PlayStatistics::Write(engine::SettingsStore& store) const {
  auto batch = store.BeginBatch();
  for (const CounterKey& c : kCounters) store.SetInt(c.key, Slot(*this, c));
  // Puts the count in front of the scores, as Load expects: scores 50 and 70 are stored as 2, 50,
  // 70.
  std::vector<int> history{static_cast<int>(scoreHistory.size())};
  history.insert(history.end(), scoreHistory.begin(), scoreHistory.end());
  store.SetString(kScoreHistory, SavedProgress::FormatList(history, kScoreHistoryLength + 1));
  store.SetString(kAchievementFlags, SavedProgress::FormatList(achievements, static_cast<int>(Achievements().size())));
  (void)batch.Commit();
}

void PlayStatistics::AddScore(int score) {
  scoreHistory.push_back(std::max(0, score));
  // Drops from the front, where the oldest scores are. With 21 entries the end minus 20 is the
  // second entry, so exactly one goes.
  if (scoreHistory.size() > static_cast<std::size_t>(kScoreHistoryLength))
    scoreHistory.erase(scoreHistory.begin(), scoreHistory.end() - static_cast<std::ptrdiff_t>(kScoreHistoryLength));
}

StageTally& StageTally::Of(engine::World& world) { return world.Global<StageTally>(); }

void StageTally::Judged(EGuestJudgment judgment, int toppings, bool trickGuest, EGimmick gimmick) {
  const auto j = static_cast<std::size_t>(judgment);
  // Checked before anything is counted, so a judgment outside the five leaves the whole tally
  // unchanged, the perfect run included.
  if (j >= judgments.size()) return;
  ++burgers;
  ++judgments[j];
  // Splits the stage's perfects into three parts. Two perfects, a great, one perfect, a nice and
  // one more perfect give leadingPerfects 2, longestInside 1 and trailingPerfects 1. The leading
  // run is kept apart because it may continue a run from an earlier stage.
  if (judgment == EGuestJudgment::Perfect) {
    if (runBroken)
      ++trailingPerfects;
    else
      ++leadingPerfects;
  } else {
    longestInside = std::max(longestInside, trailingPerfects);
    trailingPerfects = 0;
    runBroken = true;
  }
  // A wrong burger has already been counted and has broken the run, but it can't set the tallest
  // burger or count as a trick guest served.
  if (judgment == EGuestJudgment::Wrong) return;
  tallestBurger = std::max(tallestBurger, toppings);
  if (!trickGuest) return;
  // The stage's trick names what its trick guests do; a stage of several tricks counts each.
  const bool swap = gimmick == EGimmick::POSRESET || gimmick == EGimmick::POSRESET_LID ||
                    gimmick == EGimmick::POSRESET_SELECT || gimmick == EGimmick::POSRESET_LID_SELECT;
  const bool lid =
      gimmick == EGimmick::LID || gimmick == EGimmick::POSRESET_LID || gimmick == EGimmick::POSRESET_LID_SELECT;
  const bool decoy = gimmick == EGimmick::SELECTTEXT || gimmick == EGimmick::POSRESET_SELECT ||
                     gimmick == EGimmick::POSRESET_LID_SELECT;
  // A combined trick raises several slots for one guest: POSRESET_LID adds 1 to both swap and lid.
  trickGuestsServed[0] += swap ? 1 : 0;
  trickGuestsServed[1] += lid ? 1 : 0;
  trickGuestsServed[2] += decoy ? 1 : 0;
}

// Clears what belongs to a single fever; the stage's totals for fevers and fever burgers carry on.
void StageTally::FeverStarted() {
  ++fevers;
  inFever = true;
  feverBurgersNow = 0;
  feverClean = true;
}

// Fever burgers join the burger total but get no judgment, so they neither extend nor break a
// perfect run. One burger without the bonus spoils the fever for good.
void StageTally::FeverBurger(bool bonus) {
  ++burgers;
  ++feverBurgers;
  ++feverBurgersNow;
  feverClean = feverClean && bonus;
}

// A fever with no burgers is not clean. Clearing inFever makes a second call do nothing, which
// lets Record call this whether or not a fever is still running.
void StageTally::FeverEnded() {
  if (inFever && feverClean && feverBurgersNow > 0) ++cleanFevers;
  inFever = false;
}

void StageTally::FoldInto(PlayStatistics& s) const {
  s.burgersServed = Add(s.burgersServed, burgers);
  for (std::size_t i = 0; i < judgments.size(); ++i) s.judgments[i] = Add(s.judgments[i], judgments[i]);
  s.guestsLost = Add(s.guestsLost, guestsLost);
  s.fevers = Add(s.fevers, fevers);
  s.feverBurgers = Add(s.feverBurgers, feverBurgers);
  s.cleanFevers = Add(s.cleanFevers, cleanFevers);
  for (std::size_t i = 0; i < trickGuestsServed.size(); ++i)
    s.trickGuestsServed[i] = Add(s.trickGuestsServed[i], trickGuestsServed[i]);
  s.tallestBurger = std::max(s.tallestBurger, tallestBurger);
  // Rounded once per stage, to the nearest second: 61.4 adds 61 and 61.6 adds 62.
  s.playSeconds = Add(s.playSeconds, std::lround(seconds));
  // With a saved run of 5, a stage of two perfects, a great and three perfects carries 7, so the
  // longest run becomes at least 7 and the current run 3. Without a break the whole carried run
  // stays current. The longest run is worked out before perfectRun is overwritten, though carried
  // already holds the old value.
  const int carried = Add(s.perfectRun, leadingPerfects);
  s.longestPerfectRun = std::max({s.longestPerfectRun, carried, longestInside, trailingPerfects});
  s.perfectRun = runBroken ? trailingPerfects : carried;
}

nlohmann::ordered_json StatisticsJson(const engine::SettingsStore& store) {
  const PlayStatistics s = PlayStatistics::Load(store);
  const AchievementFacts facts = AchievementFactsOf(store, s);
  nlohmann::ordered_json judgments = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < kJudgmentWords.size(); ++i) judgments[kJudgmentWords[i]] = s.judgments[i];
  int threeStar = 0;
  // Counts a stage only when it is marked cleared and holds exactly 3 stars, and stops at the
  // shorter of the two lists.
  for (std::size_t i = 0; i < facts.stage1Clear.size() && i < facts.stage1Stars.size(); ++i)
    threeStar += facts.stage1Clear[i] == 1 && facts.stage1Stars[i] == 3 ? 1 : 0;
  for (std::size_t i = 0; i < facts.stage2Clear.size() && i < facts.stage2Stars.size(); ++i)
    threeStar += facts.stage2Clear[i] == 1 && facts.stage2Stars[i] == 3 ? 1 : 0;
  nlohmann::ordered_json earned = nlohmann::ordered_json::array();
  nlohmann::ordered_json progress = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < Achievements().size(); ++i) {
    const Achievement& a = Achievements()[i];
    // Relies on Load having sized the flags to the achievement list.
    if (s.achievements[i] == 1) earned.push_back(a.id);
    // Two numbers in braces make a JSON array, so 3 out of 10 appears as [3, 10] under the
    // achievement's id.
    progress[std::string(a.id)] = {a.count(facts), a.target};
  }
  return nlohmann::ordered_json{
      {"burgers_served", s.burgersServed},
      {"judgments", judgments},
      {"guests_lost", s.guestsLost},
      {"fevers", s.fevers},
      {"fever_burgers", s.feverBurgers},
      {"clean_fevers", s.cleanFevers},
      {"perfect_run", s.perfectRun},
      {"longest_perfect_run", s.longestPerfectRun},
      {"tallest_burger", s.tallestBurger},
      {"stages_cleared", s.stagesCleared},
      {"three_star_stages", threeStar},
      {"money_earned", s.moneyEarned},
      {"money_spent", s.moneySpent},
      {"play_seconds", s.playSeconds},
      {"score_games", s.scoreGames},
      {"best_score", facts.bestScore},
      {"last_scores", s.scoreHistory},
      {"trick_guests_served",
       {{"swap", s.trickGuestsServed[0]}, {"lid", s.trickGuestsServed[1]}, {"decoy", s.trickGuestsServed[2]}}},
      {"daily_plays", s.dailyPlays},
      {"daily_streak", s.dailyStreak},
      {"daily_best_streak", s.dailyBestStreak},
      {"achievements", earned},
      {"achievement_progress", progress},
  };
}

// Must be constructed before the stage's money is paid out, since Record takes the rise in the
// wallet since this moment as the stage's earnings.
StatisticsSettlement::StatisticsSettlement(engine::World& world) : world_(world) {
  if (const PlayerScript* p = PlayerScript::Find(world)) walletBefore_ = p->_myMoney;
}

void StatisticsSettlement::Record(engine::SettingsStore& store) {
  StageTally& tally = StageTally::Of(world_);
  const StageState& stage = *StageStateOf(world_);
  const PlayerScript* player = PlayerScript::Find(world_);
  PlayStatistics stats = PlayStatistics::Load(store);
  // Closes a fever still running when the stage ended, so it can count as clean; it must come
  // before the fold.
  tally.FeverEnded();
  tally.FoldInto(stats);
  // A wallet that went from 100 to 250 gives 150; one that shrank gives 0, as does a missing
  // player.
  const int earned = player ? std::max(0, player->_myMoney - walletBefore_) : 0;
  stats.moneyEarned = Add(stats.moneyEarned, earned);
  const bool cleared = stage._stageClear && !stage._notStageClear;
  // In this mode the money earned is also the score for the history, and no clear is counted
  // whatever the stage flags say.
  if (stage.GSInfinityMode()) {
    stats.scoreGames = Add(stats.scoreGames, 1);
    stats.AddScore(earned);
  } else if (cleared) {
    stats.stagesCleared = Add(stats.stagesCleared, 1);
    if (PlayStateOf(world_)->_relaxedMode)
      stats.relaxedClears = Add(stats.relaxedClears, 1);
    else
      stats.standardClears = Add(stats.standardClears, 1);
  }
  // Works on the statistics before they are written below. A daily stage that was not cleared is
  // still recorded, with 0 stars.
  if (DailyRun::Of(world_).running) RecordDaily(world_, store, stats, cleared ? stage._resultStars : 0, earned);
  // Empties the tally once folded, so its counts can't be added a second time.
  tally = StageTally{};
  MarkWriteAndShow(world_, store, std::move(stats));
}

// The achievement check reads the live player's trucks, so a bought truck counts towards one only
// if it is in the player's inventory before this call.
void RecordPurchase(engine::World& world, engine::SettingsStore& store, int cost) {
  PlayStatistics stats = PlayStatistics::Load(store);
  stats.moneySpent = Add(stats.moneySpent, cost);
  MarkWriteAndShow(world, store, std::move(stats));
}

}  // namespace game
