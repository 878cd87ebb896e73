#include "game/progress/result_breakdown.h"

#include "engine/i18n/translations.h"

namespace game {

std::string BreakdownText(const Earnings& e) {
  using engine::Tr;
  // The result panel's line under the money earned: the stage's sales (and fever bonus) times
  // its stars.
  std::string pattern;
  if (e.feverBonus != 0 && e.stars == 1)
    // TRANSLATORS: the result's line under the money earned (one line, 800 units wide; shrinks).
    pattern = Tr("Sales {sales} + fever bonus {bonus} \u00D7 1 star");
  else if (e.feverBonus != 0)
    // TRANSLATORS: the result's line under the money earned (one line, 800 units wide; shrinks).
    pattern = Tr("Sales {sales} + fever bonus {bonus} \u00D7 {stars} stars");
  else if (e.stars == 1)
    // TRANSLATORS: the result's line under the money earned (one line, 800 units wide; shrinks).
    pattern = Tr("Sales {sales} \u00D7 1 star");
  else
    // TRANSLATORS: the result's line under the money earned (one line, 800 units wide; shrinks).
    pattern = Tr("Sales {sales} \u00D7 {stars} stars");
  return engine::Fill(pattern, {{"sales", std::to_string(e.sales)},
                                {"bonus", std::to_string(e.feverBonus)},
                                {"stars", std::to_string(e.stars)}});
}

std::string FailureReasonText(int happyGuests, int needed) {
  // TRANSLATORS: the failed result's reason: happy guests served against the stage's minimum.
  return engine::Fill(engine::Tr("Happy guests {served} / {needed}"),
                      {{"served", std::to_string(happyGuests)}, {"needed", std::to_string(needed)}});
}

}  // namespace game
