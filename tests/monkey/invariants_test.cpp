// The monkey's rules on hand-made frames: each case is a short run of views, and the last frame
// must break exactly the rules named (none for a sound one), so a rule that stopped looking is
// caught here and not only by the game it watches.
#include "tests/monkey/invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace monkey {
namespace {

// A sound frame in mid-stage that the cases bend. The figures agree with each other: the star list
// {2, 0} adds up to the star total of 2.
GameView Playing() {
  GameView v;
  v.scene = "GameScene";
  v.inStage = true;
  v.clock = 30.0f;
  v.havePlayer = true;
  v.stageMoney = 400;
  v.memory.money = 1000;
  v.memory.starTotal = 2;
  v.memory.lists = {{{1, 0}, {2, 0}, {0}, {0}}};
  v.memory.trucks = {1, 0};
  v.memory.tutorial = 1;
  v.haveSaved = true;
  // Copied only once the memory fields are filled in, so the saved side matches and no rule about
  // saved progress joins a case by accident.
  v.saved = v.memory;
  v.savedStarTotalRaw = 2;
  return v;
}

// The stage's result panel came up and settled: two stars for stage 1-2 of 400 earned.
GameView Settled(GameView v) {
  v.gameOver = true;
  v.resultShown = true;
  v.cleared = true;
  v.resultStars = 2;
  v.stageIndex = 1;
  // 1000 in the wallet plus 2 stars times the 400 earned makes 1800. The new stars {2, 2} likewise
  // add up to a total of 4.
  v.memory.money = 1800;
  v.memory.lists = {{{1, 1}, {2, 2}, {0}, {0}}};
  v.memory.starTotal = 4;
  v.saved = v.memory;
  v.savedStarTotalRaw = 4;
  return v;
}

// The player has left from the pause menu: the screen fades and the stage's earnings are gone,
// while wallet and lists stay as they were.
GameView Left(GameView v) {
  v.fading = true;
  v.stageMoney = 0;
  return v;
}

// The frames come from a function, so the views are built when the test runs. The expected rules
// are a set, so a rule broken twice in one frame counts once.
struct Case {
  const char* name;
  std::function<std::vector<GameView>()> frames;
  std::set<std::string> broken;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the struct's
// bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RulesTest : public ::testing::TestWithParam<Case> {};

TEST_P(RulesTest, LastFrameBreaksExactlyTheRulesNamed) {
  // One checker sees the whole run, since most rules compare a frame with the one before.
  Invariants rules;
  std::set<std::string> last;
  const std::vector<GameView> frames = GetParam().frames();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    last.clear();
    for (const Broken& b : rules.Check(frames[i])) last.insert(b.rule);
    // The frames leading up must be sound, or the last one would be judged from a broken start.
    if (i + 1 < frames.size()) ASSERT_TRUE(last.empty()) << "frame " << i << " broke " << *last.begin();
  }
  EXPECT_EQ(last, GetParam().broken);
}

const Case kCases[] = {
    {"SettlementPaysStarsTimesEarnings",
     [] {
       return std::vector{Playing(), Settled(Playing())};
     },
     {}},
    {"SettlementPaysTheWrongAmount",
     [] {
       GameView now = Settled(Playing());
       // Stars and earnings make 1800 due. Memory and saved move together, so only the amount is
       // wrong.
       now.memory.money = now.saved.money = 2000;
       return std::vector{Playing(), now};
     },
     {"settlement-amount"}},
    {"WalletMovesWithoutASettlement",
     [] {
       GameView now = Playing();
       now.memory.money = now.saved.money = 1100;
       return std::vector{Playing(), now};
     },
     {"wallet"}},
    {"PurchaseCostsMoneyForOneTruck",
     [] {
       GameView now = Playing();
       now.memory.money = now.saved.money = 500;
       now.memory.trucks = now.saved.trucks = {1, 1};
       return std::vector{Playing(), now};
     },
     {}},
    {"ResultAfterALeaveSettlesNothing",
     [] {
       GameView now = Settled(Left(Playing()));
       // Wallet, lists and star total go back to their values before the result, which leaves the
       // panel itself as the only break.
       now.memory.money = now.saved.money = 1000;
       now.memory.lists = now.saved.lists = Playing().memory.lists;
       now.memory.starTotal = now.saved.starTotal = now.savedStarTotalRaw = 2;
       return std::vector{Playing(), Left(Playing()), now};
     },
     {"settle-after-leave"}},
    {"ResultAfterALeavePays",
     [] {
       return std::vector{Playing(), Left(Playing()), Settled(Left(Playing()))};
     },
     {"settle-after-leave", "wallet", "lists-without-result"}},
    {"ClockRunsUnderTheLeave",
     [] {
       GameView now = Left(Playing());
       now.clock = 29.0f;
       return std::vector{Playing(), Left(Playing()), now};
     },
     {"clock-after-leave"}},
    {"GuestJudgedUnderTheResult",
     [] {
       GameView was = Settled(Playing());
       was.guests = {{&was, 5, false}};
       GameView now = was;
       now.guests = {{&was, 0, false}};
       now.stageMoney += 600;
       now.tally = "+(+7)";
       return std::vector{Playing(), was, now};
     },
     {"guest-frozen", "money-frozen", "tally-frozen"}},
    {"StarsWithoutAResult",
     [] {
       GameView now = Playing();
       // The star total and the saved copy follow the new 3 stars, so only the missing result is
       // at odds.
       now.memory.lists[1] = now.saved.lists[1] = {3, 0};
       now.memory.starTotal = now.saved.starTotal = now.savedStarTotalRaw = 3;
       return std::vector{Playing(), now};
     },
     {"lists-without-result"}},
    {"StarTotalOffTheLists",
     [] {
       GameView now = Playing();
       // The lists still add up to 2.
       now.memory.starTotal = 5;
       return std::vector{now};
     },
     {"star-total"}},
    {"SavedProgressBehindTheGame",
     [] {
       GameView now = Playing();
       now.saved.money = 900;
       return std::vector{now};
     },
     {"saved-money"}},
    {"TutorialMarkedBeforeItsLastPage",
     [] {
       GameView was = Playing();
       was.memory.tutorial = was.saved.tutorial = 0;
       // The flag goes from 0 to 1 when only the first page has been shown.
       was.tutorialPage = 0;
       GameView now = Playing();
       return std::vector{was, now};
     },
     {"tutorial-early"}},
    {"ClockLabelGarbled",
     [] {
       GameView now = Playing();
       // 75 is past the last second of a minute.
       now.labels.push_back({"UI Canvas/AllTime/Text", "0:75", 'c'});
       now.labels.push_back({"UI Canvas/PlayerMoney/Text", "-150", 'm'});
       return std::vector{now};
     },
     {"label"}},
};

// GoogleTest needs these names unique and made of letters, digits and underscores, so case names
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Monkey, RulesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace monkey
