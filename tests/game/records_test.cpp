// Statistics, achievements and the daily stage's rules, on plain values and a scratch store.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/settings/settings_store.h"
#include "game/core/saved_progress.h"
#include "game/progress/achievements.h"
#include "game/progress/daily_stage.h"
#include "game/progress/stage_catalogue.h"
#include "game/progress/statistics.h"
#include "tests/support/test_temp_dir.h"

namespace game {
namespace {

using J = DataCollection::EGuestJudgment;
using G = DataCollection::EGimmick;

// Baseline facts that each case starts from. The per-stage lists get their full size here, 15 and
// 12 entries, because the cases write straight to positions such as stage1Stars[14] and nothing
// grows a list for them.
AchievementFacts Fresh() {
  AchievementFacts f;
  f.stage1Clear.assign(15, 0);
  f.stage2Clear.assign(12, 0);
  f.stage1Stars.assign(15, 0);
  f.stage2Stars.assign(12, 0);
  // One truck of five is owned from the start, so a truck rule is never tested from zero.
  f.trucksOwned = {1, 0, 0, 0, 0};
  return f;
}

// Each achievement: the facts that just earn it, and the nearest facts that do not.
struct AchievementCase {
  // Matched by equality against the ids in Achievements(); a misspelt one stops the test at its
  // ASSERT.
  std::string_view id;
  std::function<void(AchievementFacts&)> earn;
  std::function<void(AchievementFacts&)> nearMiss;
};

// Clears the first count stages and gives each three stars. Both lists are set because stars count
// only on a cleared stage. The count must not exceed the size of either list, as the writes are
// unchecked.
void ThreeStarsOn(std::vector<int>& clear, std::vector<int>& stars, int count) {
  for (int i = 0; i < count; ++i) clear[static_cast<std::size_t>(i)] = 1, stars[static_cast<std::size_t>(i)] = 3;
}

// A near miss either stops one short of the target or fills a neighbouring field that a wrong rule
// might read. For market_stars it does both: 11 of the 12 second-page stages plus all 15 of the
// first, so a rule that pooled the pages would see 26 and wrongly hold. For perfect_10 it has 50
// perfects in total but a longest run of 9.
const std::vector<AchievementCase> kCases = {
    {"first_clear", [](auto& f) { f.stats.stagesCleared = 1; }, [](auto& f) { f.stage1Stars[0] = 3; }},
    {"ten_stages", [](auto& f) { std::fill_n(f.stage1Clear.begin(), 6, 1), std::fill_n(f.stage2Clear.begin(), 4, 1); },
     [](auto& f) { std::fill_n(f.stage1Clear.begin(), 9, 1); }},
    // Stars on a stage never cleared (a hand-edited save) earn nothing.
    {"three_stars", [](auto& f) { ThreeStarsOn(f.stage2Clear, f.stage2Stars, 1); },
     [](auto& f) { f.stage1Stars[0] = 3; }},
    {"street_stars", [](auto& f) { ThreeStarsOn(f.stage1Clear, f.stage1Stars, 15); },
     [](auto& f) { ThreeStarsOn(f.stage1Clear, f.stage1Stars, 15), f.stage1Stars[14] = 2; }},
    {"market_stars", [](auto& f) { ThreeStarsOn(f.stage2Clear, f.stage2Stars, 12); },
     [](auto& f) { ThreeStarsOn(f.stage2Clear, f.stage2Stars, 11), ThreeStarsOn(f.stage1Clear, f.stage1Stars, 15); }},
    {"perfect_10", [](auto& f) { f.stats.longestPerfectRun = 10; },
     [](auto& f) { f.stats.longestPerfectRun = 9, f.stats.judgments[0] = 50; }},
    {"perfect_30", [](auto& f) { f.stats.longestPerfectRun = 30; }, [](auto& f) { f.stats.longestPerfectRun = 29; }},
    {"tower_20", [](auto& f) { f.stats.tallestBurger = 20; }, [](auto& f) { f.stats.tallestBurger = 19; }},
    {"burgers_100", [](auto& f) { f.stats.burgersServed = 100; }, [](auto& f) { f.stats.burgersServed = 99; }},
    {"burgers_1000", [](auto& f) { f.stats.burgersServed = 1000; }, [](auto& f) { f.stats.burgersServed = 999; }},
    {"clean_fever", [](auto& f) { f.stats.cleanFevers = 1; }, [](auto& f) { f.stats.fevers = 5; }},
    {"fevers_10", [](auto& f) { f.stats.fevers = 10; }, [](auto& f) { f.stats.fevers = 9; }},
    {"trick_swap", [](auto& f) { f.stats.trickGuestsServed[0] = 1; },
     [](auto& f) { f.stats.trickGuestsServed[1] = f.stats.trickGuestsServed[2] = 1; }},
    {"trick_lid", [](auto& f) { f.stats.trickGuestsServed[1] = 1; },
     [](auto& f) { f.stats.trickGuestsServed[0] = f.stats.trickGuestsServed[2] = 1; }},
    {"trick_decoy", [](auto& f) { f.stats.trickGuestsServed[2] = 1; },
     [](auto& f) { f.stats.trickGuestsServed[0] = f.stats.trickGuestsServed[1] = 1; }},
    {"all_trucks",
     [](auto& f) {
       f.trucksOwned = {1, 1, 1, 1, 1};
     },
     [](auto& f) {
       // Four of five owned: a single missing truck has to be enough to withhold it.
       f.trucksOwned = {1, 1, 1, 1, 0};
     }},
    {"score_10000", [](auto& f) { f.bestScore = 10000; }, [](auto& f) { f.bestScore = 9999; }},
    {"relaxed_clear", [](auto& f) { f.stats.relaxedClears = 1; }, [](auto& f) { f.stats.standardClears = 3; }},
    {"standard_clear", [](auto& f) { f.stats.standardClears = 1; }, [](auto& f) { f.stats.relaxedClears = 3; }},
    // A streak that broke off counts by its best length.
    {"daily_3", [](auto& f) { f.stats.dailyBestStreak = 3, f.stats.dailyStreak = 1; },
     [](auto& f) { f.stats.dailyBestStreak = 2, f.stats.dailyPlays = 9; }},
    {"earned_10000", [](auto& f) { f.stats.moneyEarned = 10000; }, [](auto& f) { f.stats.moneyEarned = 9999; }},
};

// Checks the table and the achievement list against each other both ways: every case must name a
// known achievement, and every achievement must have a case. A new achievement therefore fails
// here until a row is added to kCases.
TEST(Achievements, EachRuleHoldsOnWhatEarnsItAndNotOnANearMiss) {
  std::set<std::string_view> covered;
  for (const AchievementCase& c : kCases) {
    covered.insert(c.id);
    const auto& all = Achievements();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Achievement& a) { return a.id == c.id; });
    // Fatal on purpose, since the iterator is dereferenced just below.
    ASSERT_NE(it, all.end()) << c.id;
    AchievementFacts earn = Fresh();
    c.earn(earn);
    EXPECT_TRUE(Holds(*it, earn)) << c.id;
    // Starts again from the baseline, so nothing the earning half changed can leak into the near
    // miss.
    AchievementFacts miss = Fresh();
    c.nearMiss(miss);
    EXPECT_FALSE(Holds(*it, miss)) << c.id;
    // Marking earns this one once: a second look marks nothing new.
    const std::vector<int> first = MarkEarned(earn);
    // MarkEarned returns positions in Achievements(), hence the iterator difference. The position
    // is searched for instead of comparing the whole result, because one set of facts can earn
    // several: 1000 burgers also meets burgers_100.
    EXPECT_NE(std::find(first.begin(), first.end(), static_cast<int>(it - all.begin())), first.end()) << c.id;
    // Passes the same facts object again, as the marks from the first call are kept in it.
    EXPECT_TRUE(MarkEarned(earn).empty()) << c.id;
  }
  for (const Achievement& a : Achievements()) {
    EXPECT_TRUE(covered.count(a.id)) << a.id << " has no case";
    EXPECT_FALSE(a.name.empty() || a.condition.empty() || a.icon.empty()) << a.id;
  }
}

TEST(Achievements, ProgressCountsUpToTheTarget) {
  AchievementFacts f = Fresh();
  f.stats.longestPerfectRun = 7;
  const Achievement& perfect = *std::find_if(Achievements().begin(), Achievements().end(),
                                             [](const Achievement& a) { return a.id == "perfect_10"; });
  EXPECT_EQ(ProgressText(perfect, f), "7 / 10 perfects in a row");
  // Beyond the target the shown count is capped, so 12 reads as 10 of 10.
  f.stats.longestPerfectRun = 12;
  EXPECT_EQ(ProgressText(perfect, f), "10 / 10 perfects in a row");
}

// A stage's judgments in order, the run the statistics carried in, and what they hold after.
struct RunCase {
  std::vector<J> judged;
  // What the statistics hold before the stage is folded in.
  int carriedRun, carriedLongest;
  // What they must hold afterwards: the run still open at the stage's end, and the longest so far.
  int run, longest;
};

// The tally sees one stage alone, so a run that crosses stages is only joined in FoldInto. With 8
// carried and two perfects before the Great, the joined run is 10 and becomes the longest; the one
// perfect after it is the new open run. When a Wrong comes first, the carried 3 gains nothing and
// the 4 inside the stage win.
TEST(StageTally, PerfectRunsCarryAcrossStages) {
  const J P = J::Perfect;
  const std::vector<RunCase> cases = {
      {{P, P, P}, 4, 5, 7, 7},                           // no break: the run goes on
      {{P, P, J::Great, P}, 8, 8, 1, 10},                // the carried run ends after two more
      {{J::Wrong, P, P, P, P, J::Nice, P}, 3, 3, 1, 4},  // the longest inside the stage
      {{P, J::Ok, P, P}, 0, 0, 2, 2},                    // ends on a run of two
      {{}, 6, 6, 6, 6},                                  // a stage without burgers keeps the run
  };
  for (const RunCase& c : cases) {
    StageTally tally;
    // Height, trick flag and gimmick stay fixed, so only the order of judgments can move the
    // result.
    for (J j : c.judged) tally.Judged(j, 3, false, G::POSRESET);
    PlayStatistics s;
    s.perfectRun = c.carriedRun;
    s.longestPerfectRun = c.carriedLongest;
    tally.FoldInto(s);
    EXPECT_EQ(s.perfectRun, c.run);
    EXPECT_EQ(s.longestPerfectRun, c.longest);
    // Rejected burgers count here too: the case with a Wrong still expects all seven.
    EXPECT_EQ(s.burgersServed, static_cast<int>(c.judged.size()));
  }
}

TEST(StageTally, CountsFeversTricksAndTheTallestAcceptedBurger) {
  StageTally tally;
  tally.Judged(J::Wrong, 25, true, G::POSRESET);  // a rejected burger neither stands tall nor serves the trick
  // This gimmick combines all three tricks, so it adds one to each counter; the LID guest below
  // adds one more to the middle counter, giving 1, 2, 1.
  tally.Judged(J::Nice, 12, true, G::POSRESET_LID_SELECT);
  tally.Judged(J::Ok, 8, true, G::LID);
  tally.FeverStarted();
  tally.FeverBurger(true);
  tally.FeverBurger(true);
  tally.FeverEnded();
  tally.FeverStarted();
  tally.FeverBurger(false);  // one burger without the bonus spoils the fever
  tally.FeverBurger(true);
  tally.FeverEnded();
  tally.FeverStarted();  // a fever with no burger is no clean fever either
  tally.FeverEnded();
  PlayStatistics s;
  tally.FoldInto(s);
  // The height of 25 belongs to the rejected burger, so the 12 stands.
  EXPECT_EQ(s.tallestBurger, 12);
  EXPECT_EQ(s.trickGuestsServed, (std::array<int, 3>{1, 2, 1}));
  EXPECT_EQ(s.fevers, 3);
  EXPECT_EQ(s.feverBurgers, 4);
  EXPECT_EQ(s.cleanFevers, 1);
  // Three judged burgers plus four from the fevers. The fever burgers do not appear in the
  // judgments below, which add up to three.
  EXPECT_EQ(s.burgersServed, 7);
  EXPECT_EQ(s.judgments, (std::array<int, 5>{0, 0, 1, 1, 1}));
}

// Gives each test its own empty store in a scratch directory.
class StatisticsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::TestTempDir("records_");
    // Clears anything an interrupted earlier run left behind, so the store starts empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    store = engine::SettingsStore::Open(dir / "settings.db");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the store
    // without checking it.
    ASSERT_TRUE(store);
  }
  void TearDown() override {
    // The store is closed before its directory goes, since some platforms refuse to delete a file
    // that is still open.
    store.reset();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
  std::unique_ptr<engine::SettingsStore> store;
};

TEST_F(StatisticsStore, AnOldSaveLoadsZerosAndHandEditedValuesReadLeniently) {
  store->SetInt(keys::kPlayerMoney, 500);  // an old save: progress, no statistics
  PlayStatistics old = PlayStatistics::Load(*store);
  EXPECT_EQ(old.burgersServed, 0);
  EXPECT_TRUE(old.scoreHistory.empty());
  // The list has one entry per achievement even when the save has no such key.
  EXPECT_EQ(old.achievements, std::vector<int>(Achievements().size(), 0));

  store->SetString("STATBURGERS", "42");
  store->SetString("STATPERFECT", "lots");
  store->SetInt("STATWRONG", -7);
  // The first number is the count of entries, not a score. The unreadable third item becomes 0 and
  // keeps its place, so the scores after it do not shift.
  store->SetString("STATSCOREHISTORY", "3,100,x,300");
  store->SetString("ACHIEVEMENTS", "1,2,1");
  const PlayStatistics s = PlayStatistics::Load(*store);
  EXPECT_EQ(s.burgersServed, 42);
  EXPECT_EQ(s.judgments[0], 0);
  // A count cannot be negative, so the stored -7 reads as 0.
  EXPECT_EQ(s.judgments[4], 0);
  EXPECT_EQ(s.scoreHistory, (std::vector<int>{100, 0, 300}));
  EXPECT_EQ(s.achievements[0], 1);
  EXPECT_EQ(s.achievements[1], 0);  // only 1 marks an achievement
  EXPECT_EQ(s.achievements[2], 1);
}

TEST_F(StatisticsStore, WrittenStatisticsReadBackAndKeepTheLastTwentyScores) {
  PlayStatistics s;
  s.burgersServed = 9;
  s.judgments = {1, 2, 3, 2, 1};
  s.trickGuestsServed = {4, 5, 6};
  s.dailyStreak = 3;
  // Adds 100 to 2500 in steps of 100. Keeping the last twenty drops the first five, which leaves
  // 600 at the front.
  for (int i = 1; i <= 25; ++i) s.AddScore(i * 100);
  s.achievements.assign(Achievements().size(), 0);
  s.achievements[4] = 1;
  s.Write(*store);
  const PlayStatistics back = PlayStatistics::Load(*store);
  EXPECT_EQ(back.burgersServed, 9);
  EXPECT_EQ(back.judgments, s.judgments);
  EXPECT_EQ(back.trickGuestsServed, s.trickGuestsServed);
  EXPECT_EQ(back.dailyStreak, 3);
  // Fatal, because front and back need a list that is not empty.
  ASSERT_EQ(back.scoreHistory.size(), 20u);
  EXPECT_EQ(back.scoreHistory.front(), 600);
  EXPECT_EQ(back.scoreHistory.back(), 2500);
  EXPECT_EQ(back.achievements, s.achievements);
  // Built from the store and not from the object, so it has to come after Write.
  const auto json = StatisticsJson(*store);
  EXPECT_EQ(json["judgments"]["nice"], 3);
  // The export lists the ids of earned achievements, not the row of flags that is stored.
  EXPECT_EQ(json["achievements"], nlohmann::ordered_json::array({Achievements()[4].id}));
}

TEST(DailyStage, DatesParseOnlyWhenTheyAreRealDays) {
  EXPECT_EQ(ParseDate("2027-01-04"), (CivilDate{2027, 1, 4}));
  EXPECT_EQ(ParseDate("2028-02-29"), (CivilDate{2028, 2, 29}));
  // Some have the wrong shape (missing padding, a trailing letter, slashes, a sign in place of a
  // digit), others the right shape but no such day. 2027 is not a leap year and April has 30 days.
  for (const char* bad : {"2027-02-29", "2027-13-01", "2027-00-10", "2027-1-04", "27-01-04", "2027-01-04x", "",
                          "2027/01/04", "+027-01-04", "2027-04-31"})
    EXPECT_FALSE(ParseDate(bad)) << bad;
  EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
  // Counts across the end of a year; the next line counts across a leap day, so 28 February to 1
  // March is two days.
  EXPECT_EQ(DayNumber({2027, 1, 5}) - DayNumber({2026, 12, 31}), 5);
  EXPECT_EQ(DayNumber({2028, 3, 1}) - DayNumber({2028, 2, 28}), 2);
}

// The gap between the last day and today decides: 0 leaves the streak alone, 1 extends it, more
// restarts it at 1. From day 97 to day 100 the gap is 3, so a streak of 4 falls to 1 while the
// best stays 6.
TEST(DailyStage, TheStreakCountsDaysInARow) {
  struct Case {
    int lastDay, streak, best, today;
    int streakAfter, bestAfter;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 100, 1, 1},    // the first play
      {99, 2, 2, 100, 3, 3},   // the next day
      {100, 3, 3, 100, 3, 3},  // the same day again
      {97, 4, 6, 100, 1, 6},   // a day missed starts again
  };
  for (const Case& c : cases) {
    PlayStatistics s;
    s.dailyLastDay = c.lastDay, s.dailyStreak = c.streak, s.dailyBestStreak = c.best;
    CountDailyPlay(s, c.today);
    EXPECT_EQ(s.dailyStreak, c.streakAfter) << c.lastDay;
    EXPECT_EQ(s.dailyBestStreak, c.bestAfter) << c.lastDay;
    EXPECT_EQ(s.dailyLastDay, c.today);
  }
}

TEST(DailyStage, TheLineToShare) {
  // Month and day are padded to two digits, the score is grouped in thousands, and unearned stars
  // are drawn hollow so that there are three in the row.
  EXPECT_EQ(DailyLine({2027, 1, 4}, 3, 9400, 3), "Bunstack daily 2027-01-04: ★★★ 9,400 (streak 3)");
  EXPECT_EQ(DailyLine({2027, 1, 5}, 1, 1234567, 1), "Bunstack daily 2027-01-05: ★☆☆ 1,234,567 (streak 1)");
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(100), "100");
}

TEST(DailyStage, PicksAnOpenStageByTheDateOnceTheFirstIsCleared) {
  std::vector<int> clear1(15, 0), clear2(12, 0);
  // With nothing cleared there is no daily stage, and callers get null.
  EXPECT_EQ(DailyRow({2027, 1, 4}, &clear1, &clear2, false), nullptr);
  clear1[0] = 1;
  // 1-1 cleared opens 1-1 and 1-2 only.
  std::set<std::string> seen;
  // Four weeks of dates are enough for the pick to land on each open stage, which the set below
  // relies on.
  for (int d = 1; d <= 28; ++d) {
    const StageRow* row = DailyRow({2027, 2, d}, &clear1, &clear2, false);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(StageOpens(*row, &clear1));
    seen.insert(StageName(*row));
  }
  EXPECT_EQ(seen, (std::set<std::string>{"1-1", "1-2"}));
  // With the second page open, its first stage joins them.
  seen.clear();
  for (int d = 1; d <= 28; ++d) seen.insert(StageName(*DailyRow({2027, 2, d}, &clear1, &clear2, true)));
  EXPECT_EQ(seen, (std::set<std::string>{"1-1", "1-2", "2-1"}));
  // The same date and progress must give the very same row, so the pick cannot depend on chance.
  EXPECT_EQ(DailyRow({2027, 1, 4}, &clear1, &clear2, false), DailyRow({2027, 1, 4}, &clear1, &clear2, false));
  EXPECT_NE(DailySeed({2027, 1, 4}), DailySeed({2027, 1, 5}));
}

TEST(DailyStage, KeepsTheBestOfEachDate) {
  DailyBests bests;
  EXPECT_FALSE(bests.Of(10));
  EXPECT_TRUE(bests.Offer(10, 500));
  // Offer reports whether the score became the date's best; a lower one is refused and the 500
  // stays.
  EXPECT_FALSE(bests.Offer(10, 400));
  EXPECT_TRUE(bests.Offer(11, 100));
  EXPECT_EQ(bests.Of(10), 500);
  EXPECT_EQ(bests.Of(11), 100);
  // Past the kept days, the oldest date gives way.
  for (int d = 12; d < 12 + DailyBests::kDays - 1; ++d) bests.Offer(d, d);
  // The loop adds kDays - 1 dates to the two already kept, one more than fits, so exactly one date
  // is dropped: 10, the oldest, while 11 remains.
  EXPECT_FALSE(bests.Of(10));
  EXPECT_EQ(bests.Of(11), 100);
}

}  // namespace
}  // namespace game
