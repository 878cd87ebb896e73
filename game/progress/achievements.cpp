#include "game/progress/achievements.h"

#include <algorithm>
#include <string>

#include "game/progress/daily_stage.h"

namespace game {

namespace {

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
    {"first_clear", "Open for Business", "Clear any stage", "Images/UI/Achievements/FirstClear", 1,
     [](const AchievementFacts& f) { return f.stats.stagesCleared; }, ""},
    {"ten_stages", "Regular Spot", "Clear 10 different stages", "Images/UI/Achievements/TenStages", 10,
     [](const AchievementFacts& f) { return CountOf(f.stage1Clear, 1) + CountOf(f.stage2Clear, 1); }, "stages"},
    {"three_stars", "Three-Star Truck", "Get three stars on a stage", "Images/UI/Achievements/ThreeStars", 1,
     [](const AchievementFacts& f) {
       return ThreeStarStages(f.stage1Clear, f.stage1Stars) + ThreeStarStages(f.stage2Clear, f.stage2Stars);
     },
     ""},
    {"street_stars", "Street Favourite", "Three stars on every stage of the first collection",
     "Images/UI/Achievements/CollectionOne", 15,
     [](const AchievementFacts& f) { return ThreeStarStages(f.stage1Clear, f.stage1Stars); }, "stages"},
    {"market_stars", "Market Legend", "Three stars on every stage of the second collection",
     "Images/UI/Achievements/CollectionTwo", 12,
     [](const AchievementFacts& f) { return ThreeStarStages(f.stage2Clear, f.stage2Stars); }, "stages"},
    {"perfect_10", "In the Zone", "10 perfects in a row", "Images/UI/Achievements/PerfectRun", 10,
     [](const AchievementFacts& f) { return f.stats.longestPerfectRun; }, "perfects in a row"},
    {"perfect_30", "Flawless Flow", "30 perfects in a row", "Images/UI/Achievements/PerfectRunGold", 30,
     [](const AchievementFacts& f) { return f.stats.longestPerfectRun; }, "perfects in a row"},
    {"tower_20", "Skyscraper", "Serve a burger of 20 toppings", "Images/UI/Achievements/Tower", 20,
     [](const AchievementFacts& f) { return f.stats.tallestBurger; }, "toppings"},
    {"burgers_100", "Hundred Club", "Serve 100 burgers", "Images/UI/Achievements/Burgers", 100,
     [](const AchievementFacts& f) { return f.stats.burgersServed; }, "burgers"},
    {"burgers_1000", "Grill Master", "Serve 1,000 burgers", "Images/UI/Achievements/BurgersGold", 1000,
     [](const AchievementFacts& f) { return f.stats.burgersServed; }, "burgers"},
    {"clean_fever", "Cool Under Fire", "Play a fever without a mistake", "Images/UI/Achievements/CleanFever", 1,
     [](const AchievementFacts& f) { return f.stats.cleanFevers; }, ""},
    {"fevers_10", "Fever Fan", "Start 10 fevers", "Images/UI/Achievements/Fevers", 10,
     [](const AchievementFacts& f) { return f.stats.fevers; }, "fevers"},
    {"trick_swap", "Shell Game", "Serve a guest who swaps the barrels", "Images/UI/Achievements/TrickSwap", 1,
     [](const AchievementFacts& f) { return f.stats.trickGuestsServed[0]; }, ""},
    {"trick_lid", "Lid Lifter", "Serve a guest who lays lids", "Images/UI/Achievements/TrickLid", 1,
     [](const AchievementFacts& f) { return f.stats.trickGuestsServed[1]; }, ""},
    {"trick_decoy", "Not Fooled", "Serve a guest who adds decoy buttons", "Images/UI/Achievements/TrickDecoy", 1,
     [](const AchievementFacts& f) { return f.stats.trickGuestsServed[2]; }, ""},
    {"all_trucks", "Fleet Owner", "Own every truck", "Images/UI/Achievements/Trucks", 5,
     [](const AchievementFacts& f) { return CountOf(f.trucksOwned, 1); }, "trucks"},
    {"score_10000", "Big Night", "Score 10,000 in the score mode", "Images/UI/Achievements/Score", 10000,
     [](const AchievementFacts& f) { return f.bestScore; }, "points"},
    {"relaxed_clear", "Easy Does It", "Clear a stage in Relaxed mode", "Images/UI/Achievements/Relaxed", 1,
     [](const AchievementFacts& f) { return f.stats.relaxedClears; }, ""},
    {"standard_clear", "No Extra Time", "Clear a stage without Relaxed mode", "Images/UI/Achievements/Standard", 1,
     [](const AchievementFacts& f) { return f.stats.standardClears; }, ""},
    {"daily_3", "Daily Habit", "Play the daily stage 3 days in a row", "Images/UI/Achievements/Daily", 3,
     [](const AchievementFacts& f) { return f.stats.dailyBestStreak; }, "days in a row"},
    {"earned_10000", "Full Till", "Earn 10,000 coins in all", "Images/UI/Achievements/Coins", 10000,
     [](const AchievementFacts& f) { return f.stats.moneyEarned; }, "coins"},
};

}  // namespace

const std::vector<Achievement>& Achievements() { return kAchievements; }

std::string ProgressText(const Achievement& a, const AchievementFacts& f) {
  if (a.progressUnit.empty()) return {};
  const int now = std::clamp(a.count(f), 0, a.target);
  return GroupedNumber(now) + " / " + GroupedNumber(a.target) + " " + std::string(a.progressUnit);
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
