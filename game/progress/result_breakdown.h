#pragma once
// What a result panel says about its money and its outcome, in one place: a clear pays the
// stars times the sales and the fever bonus together, and the panel spells that sum out; a
// failure names the goal it missed. Cost: a few string appends.
#include <string>

#include "game/progress/money.h"

namespace game {

struct Earnings {
  int sales = 0;       // the stage money the guests paid
  int feverBonus = 0;  // the fever orders' bonus
  int stars = 0;       // the multiple the clear was rated
};

// What the clear pays into the wallet.
[[nodiscard]] constexpr int Earned(const Earnings& e) {
  return money::Multiply(e.stars, money::Add(e.sales, e.feverBonus));
}

// The panel's line above the earned money: "Sales 7900 + fever bonus 1500 x 3 stars" (no bonus
// part without a bonus; "star" for one).
[[nodiscard]] std::string BreakdownText(const Earnings& e);

// Why a stage failed: "Happy guests 1 / 3".
[[nodiscard]] std::string FailureReasonText(int happyGuests, int needed);

}  // namespace game
