#include "game/progress/achievements.h"

#include <algorithm>
#include <string>

#include "engine/i18n/translations.h"
#include "game/progress/daily_stage.h"

namespace game {

namespace {

using engine::TrNoop;

int CountOf(const std::vector<int>& list, int value) {
  return static_cast<int>(std::count(list.begin(), list.end(), value));
}
// A star count counts only on a cleared stage.
int ThreeStarStages(const std::vector<int>& clear, const std::vector<int>& stars) {
  int n = 0;
  for (std::size_t i = 0; i < clear.size() && i < stars.size(); ++i) n += clear[i] == 1 && stars[i] == 3 ? 1 : 0;
  return n;
}

const std::vector<Achievement> kAchievements = {
    {"first_clear",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Open for Business"),
     // TRANSLATORS: the condition of the achievement "Open for Business" (one line, 860 units wide)
     TrNoop("Clear any stage"), "Images/UI/Achievements/FirstClear", 1,
     [](const AchievementFacts& f) { return f.stats.stagesCleared; }, ""},
    {"ten_stages",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Regular Spot"),
     // TRANSLATORS: the condition of the achievement "Regular Spot" (one line, 860 units wide)
     TrNoop("Clear 10 different stages"), "Images/UI/Achievements/TenStages", 10,
     [](const AchievementFacts& f) { return CountOf(f.stage1Clear, 1) + CountOf(f.stage2Clear, 1); },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} stages")},
    {"three_stars",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Three-Star Truck"),
     // TRANSLATORS: the condition of the achievement "Three-Star Truck" (one line, 860 units wide)
     TrNoop("Get three stars on a stage"), "Images/UI/Achievements/ThreeStars", 1,
     [](const AchievementFacts& f) {
       return ThreeStarStages(f.stage1Clear, f.stage1Stars) + ThreeStarStages(f.stage2Clear, f.stage2Stars);
     },
     ""},
    {"street_stars",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Street Favourite"),
     // TRANSLATORS: the condition of the achievement "Street Favourite" (one line, 860 units wide)
     TrNoop("Three stars on every stage of the first collection"), "Images/UI/Achievements/CollectionOne", 15,
     [](const AchievementFacts& f) { return ThreeStarStages(f.stage1Clear, f.stage1Stars); },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} stages")},
    {"market_stars",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Market Legend"),
     // TRANSLATORS: the condition of the achievement "Market Legend" (one line, 860 units wide)
     TrNoop("Three stars on every stage of the second collection"), "Images/UI/Achievements/CollectionTwo", 12,
     [](const AchievementFacts& f) { return ThreeStarStages(f.stage2Clear, f.stage2Stars); },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} stages")},
    {"perfect_10",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("In the Zone"),
     // TRANSLATORS: the condition of the achievement "In the Zone" (one line, 860 units wide)
     TrNoop("10 perfects in a row"), "Images/UI/Achievements/PerfectRun", 10,
     [](const AchievementFacts& f) { return f.stats.longestPerfectRun; },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} perfects in a row")},
    {"perfect_30",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Flawless Flow"),
     // TRANSLATORS: the condition of the achievement "Flawless Flow" (one line, 860 units wide)
     TrNoop("30 perfects in a row"), "Images/UI/Achievements/PerfectRunGold", 30,
     [](const AchievementFacts& f) { return f.stats.longestPerfectRun; },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} perfects in a row")},
    {"tower_20",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Skyscraper"),
     // TRANSLATORS: the condition of the achievement "Skyscraper" (one line, 860 units wide)
     TrNoop("Serve a burger of 20 toppings"), "Images/UI/Achievements/Tower", 20,
     [](const AchievementFacts& f) { return f.stats.tallestBurger; },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} toppings")},
    {"burgers_100",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Hundred Club"),
     // TRANSLATORS: the condition of the achievement "Hundred Club" (one line, 860 units wide)
     TrNoop("Serve 100 burgers"), "Images/UI/Achievements/Burgers", 100,
     [](const AchievementFacts& f) { return f.stats.burgersServed; },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} burgers")},
    {"burgers_1000",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Grill Master"),
     // TRANSLATORS: the condition of the achievement "Grill Master" (one line, 860 units wide)
     TrNoop("Serve 1,000 burgers"), "Images/UI/Achievements/BurgersGold", 1000,
     [](const AchievementFacts& f) { return f.stats.burgersServed; },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} burgers")},
    {"clean_fever",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Cool Under Fire"),
     // TRANSLATORS: the condition of the achievement "Cool Under Fire" (one line, 860 units wide)
     TrNoop("Play a fever without a mistake"), "Images/UI/Achievements/CleanFever", 1,
     [](const AchievementFacts& f) { return f.stats.cleanFevers; }, ""},
    {"fevers_10",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Fever Fan"),
     // TRANSLATORS: the condition of the achievement "Fever Fan" (one line, 860 units wide)
     TrNoop("Start 10 fevers"), "Images/UI/Achievements/Fevers", 10,
     [](const AchievementFacts& f) { return f.stats.fevers; },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} fevers")},
    {"trick_swap",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Shell Game"),
     // TRANSLATORS: the condition of the achievement "Shell Game" (one line, 860 units wide)
     TrNoop("Serve a guest who swaps the barrels"), "Images/UI/Achievements/TrickSwap", 1,
     [](const AchievementFacts& f) { return f.stats.trickGuestsServed[0]; }, ""},
    {"trick_lid",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Lid Lifter"),
     // TRANSLATORS: the condition of the achievement "Lid Lifter" (one line, 860 units wide)
     TrNoop("Serve a guest who lays lids"), "Images/UI/Achievements/TrickLid", 1,
     [](const AchievementFacts& f) { return f.stats.trickGuestsServed[1]; }, ""},
    {"trick_decoy",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Not Fooled"),
     // TRANSLATORS: the condition of the achievement "Not Fooled" (one line, 860 units wide)
     TrNoop("Serve a guest who adds decoy buttons"), "Images/UI/Achievements/TrickDecoy", 1,
     [](const AchievementFacts& f) { return f.stats.trickGuestsServed[2]; }, ""},
    {"all_trucks",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Fleet Owner"),
     // TRANSLATORS: the condition of the achievement "Fleet Owner" (one line, 860 units wide)
     TrNoop("Own every truck"), "Images/UI/Achievements/Trucks", 5,
     [](const AchievementFacts& f) { return CountOf(f.trucksOwned, 1); },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} trucks")},
    {"score_10000",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Big Night"),
     // TRANSLATORS: the condition of the achievement "Big Night" (one line, 860 units wide)
     TrNoop("Score 10,000 in the score mode"), "Images/UI/Achievements/Score", 10000,
     [](const AchievementFacts& f) { return f.bestScore; },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} points")},
    {"relaxed_clear",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Easy Does It"),
     // TRANSLATORS: the condition of the achievement "Easy Does It" (one line, 860 units wide)
     TrNoop("Clear a stage in Relaxed mode"), "Images/UI/Achievements/Relaxed", 1,
     [](const AchievementFacts& f) { return f.stats.relaxedClears; }, ""},
    {"standard_clear",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("No Extra Time"),
     // TRANSLATORS: the condition of the achievement "No Extra Time" (one line, 860 units wide)
     TrNoop("Clear a stage without Relaxed mode"), "Images/UI/Achievements/Standard", 1,
     [](const AchievementFacts& f) { return f.stats.standardClears; }, ""},
    {"daily_3",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Daily Habit"),
     // TRANSLATORS: the condition of the achievement "Daily Habit" (one line, 860 units wide)
     TrNoop("Play the daily stage 3 days in a row"), "Images/UI/Achievements/Daily", 3,
     [](const AchievementFacts& f) { return f.stats.dailyBestStreak; },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} days in a row")},
    {"earned_10000",
     // TRANSLATORS: an achievement's name (bold; 520 units on the panel, also on the toast)
     TrNoop("Full Till"),
     // TRANSLATORS: the condition of the achievement "Full Till" (one line, 860 units wide)
     TrNoop("Earn 10,000 coins in all"), "Images/UI/Achievements/Coins", 10000,
     [](const AchievementFacts& f) { return f.stats.moneyEarned; },
     // TRANSLATORS: an achievement's progress, shown after its condition in brackets
     TrNoop("{now} / {target} coins")},
};

}  // namespace

const std::vector<Achievement>& Achievements() { return kAchievements; }

std::string ProgressText(const Achievement& a, const AchievementFacts& f) {
  if (a.progressUnit.empty()) return {};
  const int now = std::clamp(a.count(f), 0, a.target);
  return engine::Fill(engine::Tr(a.progressUnit), {{"now", GroupedNumber(now)}, {"target", GroupedNumber(a.target)}});
}

std::vector<int> MarkEarned(AchievementFacts& facts) {
  std::vector<int>& marks = facts.stats.achievements;
  marks.resize(kAchievements.size(), 0);
  std::vector<int> earned;
  for (std::size_t i = 0; i < kAchievements.size(); ++i) {
    if (marks[i] == 1 || !Holds(kAchievements[i], facts)) continue;
    marks[i] = 1;
    earned.push_back(static_cast<int>(i));
  }
  return earned;
}

}  // namespace game
