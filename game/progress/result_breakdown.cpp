#include "game/progress/result_breakdown.h"

namespace game {

std::string BreakdownText(const Earnings& e) {
  std::string text = "Sales " + std::to_string(e.sales);
  if (e.feverBonus != 0) text += " + fever bonus " + std::to_string(e.feverBonus);
  // U+00D7 MULTIPLICATION SIGN.
  text += " \u00D7 " + std::to_string(e.stars) + (e.stars == 1 ? " star" : " stars");
  return text;
}

std::string FailureReasonText(int happyGuests, int needed) {
  return "Happy guests " + std::to_string(happyGuests) + " / " + std::to_string(needed);
}

}  // namespace game
