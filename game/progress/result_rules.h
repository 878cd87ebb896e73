#pragma once
// When a result is a new best, the one rule the result panel's "NEW BEST!" follows, and the
// stars a score earns.
namespace game {

struct ResultOutcome {
  bool scoreMode = false;
  int stars = 0;      // stars rated by this result (normal stages)
  int bestStars = 0;  // the stage's best before it
  int score = 0;      // the score mode's settled money
  int bestScore = 0;  // the kept best score before it
};

// More stars than the stage ever had, or in the score mode a higher score than the best kept.
[[nodiscard]] constexpr bool IsNewBest(const ResultOutcome& r) {
  return r.scoreMode ? r.score > r.bestScore : r.stars > r.bestStars;
}

// The stars an evaluation score earns against a stage's two thresholds: above the upper one
// three, from the lower one two, any point one.
[[nodiscard]] constexpr int StarRating(int score, int minEvaluation, int maxEvaluation) {
  return score > maxEvaluation ? 3 : score >= minEvaluation ? 2 : score >= 1 ? 1 : 0;
}

}  // namespace game
