/*
 * Judges the game frame by frame from the views that ReadGameView builds, and collects a Broken
 * for each rule that does not hold. Check first tests the new view on its own, then, from the
 * second call on, compares it with the stored previous view for the stage visit, the wallet, the
 * progress lists and the tutorial. Two pieces of memory outlast a single pair of frames: visit_,
 * which starts afresh on entering a stage, and pagesSeen_, which is emptied outside the game
 * scene. Calls must follow the order of the frames, since most rules are about what changed in
 * between.
 */
#include "tests/monkey/invariants.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "game/progress/tutorial_script.h"

namespace monkey {

namespace {

constexpr int kTutorialPages = game::TutorialScript::kPages;
// One bit per page, so three pages would give binary 111, which is 7. The page count has to stay
// below the bit width of unsigned for the shift to be valid.
constexpr unsigned kAllPages = (1u << kTutorialPages) - 1;
// Indexed like Progress::lists, so the order here must follow the order there.
const char* const kListNames[] = {"collection 1 clears", "collection 1 stars", "collection 2 clears",
                                  "collection 2 stars"};

// Compared with Label::path, so both must match the paths in kLabels of game_view.cpp exactly; a
// path that differs turns its header check off without a sound.
constexpr std::string_view kMapMoney = "StageCanvas/PlayerMoney/Text";
constexpr std::string_view kMapStars = "StageCanvas/AllStar/Text";
// The time bonus button's gift to the stage clock; nothing else winds it back up.
constexpr float kTimeBonus = 30.0f;

std::string Str(int v) { return std::to_string(v); }

std::string Join(const std::vector<int>& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + Str(list[i]);
  return out;
}

int Sum(const std::vector<int>& list) { return std::accumulate(list.begin(), list.end(), 0); }

// Any non-zero slot counts as owned, so [1,0,2] gives 2.
int Owned(const std::vector<int>& trucks) {
  return static_cast<int>(std::count_if(trucks.begin(), trucks.end(), [](int t) { return t != 0; }));
}

// Whether a guest shown on both frames got a verdict or ran out of patience in between (a guest
// called anew starts with none again, which is no verdict).
bool SomeoneJudged(const std::vector<GameView::Guest>& was, const std::vector<GameView::Guest>& now) {
  constexpr int kNoVerdict = 5;
  // Walks both lists in step, which works because ReadGameView sorts guests by id with the same
  // std::less.
  auto a = was.begin();
  for (const GameView::Guest& g : now) {
    while (a != was.end() && std::less<>()(a->id, g.id)) ++a;
    if (a == was.end()) break;
    // This guest was not shown on the previous frame, so there is nothing to compare it with.
    if (a->id != g.id) continue;
    // Going from 5 to 2 is a verdict, and so is 1 to 2; going from 2 to 5 is a guest called anew.
    if ((g.judgment != a->judgment && g.judgment != kNoVerdict) || (g.timedOut && !a->timedOut)) return true;
  }
  return false;
}

bool AllDigits(const std::string& s, std::size_t from = 0) {
  // Having nothing after the prefix is a failure, so "", a lone "+" and a lone "-" do not pass as
  // numbers.
  if (s.size() <= from) return false;
  return std::all_of(s.begin() + static_cast<std::ptrdiff_t>(from), s.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// "M:SS", the seconds two digits under 60.
bool ClockReads(const std::string& s) {
  const std::size_t colon = s.find(':');
  if (colon == std::string::npos) return false;
  const std::string minutes = s.substr(0, colon), seconds = s.substr(colon + 1);
  // "1:05" passes; "1:5", "1:60" and ":05" fail. The digit and length tests come first so that
  // std::stoi gets exactly two digits and cannot throw.
  return AllDigits(minutes) && AllDigits(seconds) && seconds.size() == 2 && std::stoi(seconds) < 60;
}

bool LabelReads(const GameView::Label& label) {
  switch (label.kind) {
    case 'c':
      return ClockReads(label.text);
    case 'b':  // empty until the first fever order
      return label.text.empty() || (label.text[0] == '+' && AllDigits(label.text, 1));
    case 'm':
      // One leading minus is skipped, so "-120" passes and "--5" fails. Eleven characters is the
      // length of "-2147483648", the longest text a 32-bit int can have.
      return AllDigits(label.text, label.text.rfind('-', 0) == 0 ? 1 : 0) && label.text.size() <= 11;
    default:
      return AllDigits(label.text) && label.text.size() <= 10;
  }
}

}  // namespace

std::vector<Broken> Invariants::Check(const GameView& now) {
  failures_.clear();
  CheckValues(now);
  if (havePrevious_) {
    const GameView& was = previous_;
    // Reset before the checks below, so that a leave or settlement from the last stage does not
    // count against the new one.
    if (!was.inStage && now.inStage) visit_ = {};
    // True for the single frame on which the result panel comes up. Once the player has left, the
    // wallet and list checks are told there was no settlement, so a payout then is reported as a
    // change without cause.
    const bool settlement = was.inStage && now.inStage && now.resultShown && !was.resultShown;
    // Runs ahead of the wallet and list checks so that their messages already know of a leave on
    // this very frame.
    CheckVisit(was, now);
    CheckWallet(was, now, settlement && !visit_.left);
    CheckLists(was, now, settlement && !visit_.left);
    CheckTutorial(was, now);
  }
  // Stored even after a failure, so a one-time jump is reported once, while a mismatch found by
  // CheckValues comes back on each frame it lasts.
  previous_ = now;
  havePrevious_ = true;
  return failures_;
}

void Invariants::CheckValues(const GameView& now) {
  for (const GameView::Label& label : now.labels)
    if (!LabelReads(label)) Fail("label", "the label " + label.path + " reads \"" + label.text + "\"");
  for (const std::string& text : now.badTexts) Fail("text", "a shown text is a negative or broken number: " + text);
  if (!now.havePlayer) return;
  const Progress& m = now.memory;
  // A stage can sell at a loss and its settlement then lowers the wallet; the fever bonus only adds.
  if (now.bonusMoney < 0) Fail("money-sign", "the fever bonus is negative: " + Str(now.bonusMoney));
  const int stars = Sum(m.lists[1]) + Sum(m.lists[3]);
  if (m.starTotal != stars)
    Fail("star-total", "the star total " + Str(m.starTotal) + " is not the sum of the star lists, " + Str(stars));
  // Each collection takes two neighbouring lists, clears at 2c and stars at 2c + 1. The messages
  // count from one: c = 0, i = 1 is stage 1-2.
  for (std::size_t c = 0; c < 2; ++c) {
    const std::vector<int>& clears = m.lists[2 * c];
    const std::vector<int>& rated = m.lists[2 * c + 1];
    for (std::size_t i = 0; i < rated.size(); ++i) {
      if (rated[i] < 0 || rated[i] > 3)
        Fail("star-range", "stage " + Str(static_cast<int>(c) + 1) + "-" + Str(static_cast<int>(i) + 1) + " has " +
                               Str(rated[i]) + " stars");
      // A star entry beyond the end of the clears list counts as not cleared.
      if (rated[i] > 0 && (i >= clears.size() || clears[i] == 0))
        Fail("star-clear", "stage " + Str(static_cast<int>(c) + 1) + "-" + Str(static_cast<int>(i) + 1) +
                               " has stars but is not cleared");
    }
  }
  // The map's header, once the map has settled, reads what is in the wallet and the lists.
  if (now.scene == "StageMapScene" && !now.fading)
    for (const GameView::Label& label : now.labels) {
      // -1 stands for a label that is not in the map's header; a wallet below zero is skipped by
      // the same test.
      const int shown = label.path == kMapMoney ? m.money : label.path == kMapStars ? m.starTotal : -1;
      if (shown >= 0 && label.text != Str(shown))
        Fail("map-header", "the map's " + label.path + " reads \"" + label.text + "\", not " + Str(shown));
    }
  if (!now.haveSaved) return;
  const Progress& s = now.saved;
  // ReadGameView sums s.starTotal from the saved lists, while the raw value is the stored one, so
  // this compares two separate records.
  if (now.savedStarTotalRaw != s.starTotal)
    Fail("saved-star-total", "the saved star total " + Str(now.savedStarTotalRaw) +
                                 " is not the sum of the saved star lists, " + Str(s.starTotal));
  // From here on memory and store must agree within the same frame; progress changed now and saved
  // a frame later is a failure.
  if (s.money != m.money) Fail("saved-money", "the saved money " + Str(s.money) + " is not the wallet " + Str(m.money));
  for (std::size_t i = 0; i < m.lists.size(); ++i)
    if (s.lists[i] != m.lists[i])
      Fail("saved-lists", std::string("the saved ") + kListNames[i] + " [" + Join(s.lists[i]) +
                              "] are not the ones in play [" + Join(m.lists[i]) + "]");
  if (s.trucks != m.trucks)
    Fail("saved-trucks", "the saved trucks [" + Join(s.trucks) + "] are not the ones owned [" + Join(m.trucks) + "]");
  if (s.tutorial != m.tutorial)
    Fail("saved-tutorial",
         "the saved tutorial flag " + Str(s.tutorial) + " is not the one in play, " + Str(m.tutorial));
}

void Invariants::CheckVisit(const GameView& was, const GameView& now) {
  if (!was.inStage || !now.inStage) return;
  // The increment sits behind the rising-edge test, so a panel that stays up counts as one
  // settlement.
  if (now.resultShown && !was.resultShown && ++visit_.settlements > 1)
    Fail("settle-twice", "the result panel came up twice in one stage");
  // A fade that begins before any settlement is the player leaving. After a settlement the
  // result's own buttons start fades, and those are no leave.
  if (!visit_.left && visit_.settlements == 0 && now.fading && !was.fading && !now.resultShown) {
    visit_.left = true;
    visit_.clockAtLeave = now.clock;
    // Leaving drops what the stage earned, at once.
    if (now.stageMoney != 0 || now.bonusMoney != 0)
      Fail("leave-earnings",
           "the stage kept its earnings when the player left: " + Str(now.stageMoney) + " + " + Str(now.bonusMoney));
  } else if (visit_.left) {
    if (now.resultShown && !was.resultShown)
      Fail("settle-after-leave",
           "the stage settled after the player left it (the result panel came up under the leave)");
    // Measured against the clock at the leave, not the last frame, so slow drift adds up and is
    // still noticed.
    if (now.clock < visit_.clockAtLeave)
      Fail("clock-after-leave", "the stage clock ran after the player left: " + std::to_string(visit_.clockAtLeave) +
                                    " s -> " + std::to_string(now.clock) + " s");
    if (now.stageMoney > was.stageMoney || now.bonusMoney > was.bonusMoney)
      Fail("money-after-leave", "the stage money rose after the player left: " + Str(was.stageMoney) + " + " +
                                    Str(was.bonusMoney) + " -> " + Str(now.stageMoney) + " + " + Str(now.bonusMoney));
    if (SomeoneJudged(was.guests, now.guests))
      Fail("guest-after-leave", "a guest was judged or timed out after the player left");
  }
  // The clock may dip under zero for the frame that ends the stage, which then sets it to zero.
  const bool endsAtZero = was.clock < 0.0f && now.clock == 0.0f;
  // The bonus has a margin because time also runs during the frame: 40.0 to 69.98 passes as the
  // bonus, 40.0 to 45.0 fails. A step from -0.01 to 0 is the stage ending.
  if (now.clock > was.clock + 0.001f && !endsAtZero && std::fabs(now.clock - was.clock - kTimeBonus) > 0.1f)
    Fail("clock-up", "the stage clock went up from " + std::to_string(was.clock) + " s to " +
                         std::to_string(now.clock) + " s, not by the time bonus");
  // Both frames must be frozen, as the frame that opens the panel or the menu may still have
  // played. A fade begun from the pause menu is a leave, which has its own rules above.
  const bool frozen = (was.resultShown && now.resultShown) || (was.paused && now.paused && !now.fading);
  if (!frozen) return;
  const std::string where = now.resultShown ? "under the result panel" : "while the stage was paused";
  if (SomeoneJudged(was.guests, now.guests)) Fail("guest-frozen", "a guest was judged or timed out " + where);
  if (now.stageMoney > was.stageMoney || now.bonusMoney > was.bonusMoney)
    Fail("money-frozen", "the stage money rose " + where + ": " + Str(was.stageMoney) + " + " + Str(was.bonusMoney) +
                             " -> " + Str(now.stageMoney) + " + " + Str(now.bonusMoney));
  if (now.reputation != was.reputation)
    Fail("reputation-frozen",
         "the reputation changed " + where + ": " + Str(was.reputation) + " -> " + Str(now.reputation));
  if (now.tally != was.tally) Fail("tally-frozen", "the guest tallies changed " + where);
  if (now.clock < was.clock) Fail("clock-frozen", "the stage clock ran " + where);
}

void Invariants::CheckWallet(const GameView& was, const GameView& now, bool settlement) {
  if (!was.havePlayer || !now.havePlayer) return;
  const int delta = now.memory.money - was.memory.money;
  if (settlement) {
    // With two stars, 100 earned and a bonus of 20, the wallet must rise by 2 x 120 = 240; a loss
    // of 50 with no bonus lowers it by 100. A stage not cleared pays 0 outside score mode.
    const int factor = now.scoreMode ? 3 : now.cleared ? now.resultStars : 0;
    const int expected = factor * (was.stageMoney + was.bonusMoney);
    if (delta != expected)
      Fail("settlement-amount", "the settlement paid " + Str(delta) + ", not " + Str(factor) + " x (" +
                                    Str(was.stageMoney) + " + " + Str(was.bonusMoney) + ") = " + Str(expected));
    return;
  }
  if (delta == 0) return;
  // The price is not compared, but the wallet must fall on the same frame that exactly one more
  // truck is owned.
  if (delta < 0 && Owned(now.memory.trucks) == Owned(was.memory.trucks) + 1) return;  // a purchase
  Fail("wallet", "the wallet went from " + Str(was.memory.money) + " to " + Str(now.memory.money) +
                     " outside a settlement or a purchase" + (visit_.left ? " (after the player left the stage)" : ""));
}

void Invariants::CheckLists(const GameView& was, const GameView& now, bool settlement) {
  auto check = [&](const Progress& before, const Progress& after, const char* which) {
    for (std::size_t l = 0; l < after.lists.size(); ++l) {
      const std::vector<int>& a = before.lists[l];
      const std::vector<int>& b = after.lists[l];
      if (a == b) continue;
      const std::string what =
          std::string(which) + " " + kListNames[l] + " went from [" + Join(a) + "] to [" + Join(b) + "]";
      // Without a settlement any difference counts, even a list that merely grew by a zero.
      if (!settlement) {
        Fail("lists-without-result",
             what + " without a shown result" + (visit_.left ? " (after the player left the stage)" : ""));
        continue;
      }
      const int collection = static_cast<int>(l / 2) + 1;
      // Missing entries read as 0, so at a settlement [1] growing to [1,0] is no change.
      for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if (x == y) continue;
        const bool played = !now.scoreMode && collection == now.collection && static_cast<int>(i) == now.stageIndex;
        // Just the entry of the stage played may change, and only upwards: stars 2 to 3 pass, 3 to
        // 2 fail. Even list numbers are clears, whose new value must be 1. In score mode no entry
        // may change.
        if (!played || y < x || (l % 2 == 0 && y != 1))
          Fail("lists-wrong-entry", what + " at a settlement of another entry or downwards");
      }
    }
  };
  if (was.havePlayer && now.havePlayer) {
    check(was.memory, now.memory, "the");
    for (std::size_t i = 0; i < std::min(was.memory.trucks.size(), now.memory.trucks.size()); ++i)
      if (was.memory.trucks[i] != 0 && now.memory.trucks[i] == 0) Fail("truck-lost", "an owned truck was lost");
  }
  // ReadGameView rereads the store on the frame the result panel appears, so a settlement's save
  // can be matched with the settlement itself.
  if (was.haveSaved && now.haveSaved) {
    check(was.saved, now.saved, "the saved");
    if (now.savedBestScore < was.savedBestScore)
      Fail("best-score",
           "the saved best score fell from " + Str(was.savedBestScore) + " to " + Str(now.savedBestScore));
    if (now.savedBestScore != was.savedBestScore && !(settlement && now.scoreMode))
      Fail("best-score", "the saved best score changed outside a score-mode result");
  }
}

void Invariants::CheckTutorial(const GameView& was, const GameView& now) {
  if (now.scene != "GameScene") pagesSeen_ = 0;
  // Pages behind the pause menu do not count as seen. The range test also keeps the shift within
  // the bits of kAllPages.
  if (now.tutorialPage >= 0 && now.tutorialPage < kTutorialPages && !now.paused)
    pagesSeen_ |= 1u << static_cast<unsigned>(now.tutorialPage);
  if (was.paused && now.paused && now.tutorialPage != was.tutorialPage)
    Fail("tutorial-paused",
         "a tutorial page turned behind the pause menu: " + Str(was.tutorialPage) + " -> " + Str(now.tutorialPage));
  // Called after this frame's page was added, so a flag set while the last page is first shown
  // passes.
  auto marked = [&](int before, int after, const char* which) {
    if (before == after) return;
    if (after == 0) {
      Fail("tutorial-unseen", std::string(which) + " tutorial flag went back to unseen");
    } else if (pagesSeen_ != kAllPages) {
      // Lists the seen pages counted from one: bits 0 and 2 read "1,3".
      std::string seen;
      for (int p = 0; p < kTutorialPages; ++p)
        if (pagesSeen_ & (1u << static_cast<unsigned>(p))) seen += (seen.empty() ? "" : ",") + Str(p + 1);
      Fail("tutorial-early", std::string(which) + " tutorial was marked seen with only pages [" + seen + "] of " +
                                 Str(kTutorialPages) + " shown");
    }
  };
  if (was.havePlayer && now.havePlayer) marked(was.memory.tutorial, now.memory.tutorial, "the");
  if (was.haveSaved && now.haveSaved) marked(was.saved.tutorial, now.saved.tutorial, "the saved");
}

}  // namespace monkey
