#pragma once
// The local achievements: a name, a one-line condition, an icon and a rule each. Every rule is a
// count reaching a target, read from the saved statistics and progress, so the same rule tells
// whether an achievement is earned and how far along it is ("7 / 10"), and every count it reads
// never goes down: an achievement once earned stays true of the saves.
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/statistics.h"

namespace game {

// Everything an achievement's rule can look at.
struct AchievementFacts {
  PlayStatistics stats;
  std::vector<int> stage1Clear, stage2Clear;  // 1 = cleared
  std::vector<int> stage1Stars, stage2Stars;  // 0-3
  std::vector<int> trucksOwned;               // 1 = owned
  int bestScore = 0;
};

struct Achievement {
  std::string_view id;         // the --stats name, stable across versions
  std::string_view name;       // shown on the panel and the toast (English; translated when shown)
  std::string_view condition;  // one line (English)
  std::string_view icon;       // picture resource
  int target;
  int (*count)(const AchievementFacts&);
  // "{now} / {target} perfects in a row" (English); empty: no progress shown
  std::string_view progressUnit;
};

// Every achievement, in the panel's order; an achievement's index is its saved flag's place.
[[nodiscard]] const std::vector<Achievement>& Achievements();
[[nodiscard]] inline bool Holds(const Achievement& a, const AchievementFacts& f) { return a.count(f) >= a.target; }
// "7 / 10 perfects in a row" (the count capped at the target); empty without a unit.
[[nodiscard]] std::string ProgressText(const Achievement& a, const AchievementFacts& f);
// Marks in facts.stats.achievements every achievement that now holds and was not marked; returns
// the indexes newly marked.
[[nodiscard]] std::vector<int> MarkEarned(AchievementFacts& facts);
// The facts as saved in `store` (with `stats` in place of the saved statistics).
[[nodiscard]] AchievementFacts AchievementFactsOf(const engine::SettingsStore& store);
[[nodiscard]] AchievementFacts AchievementFactsOf(const engine::SettingsStore& store, PlayStatistics stats);

}  // namespace game
