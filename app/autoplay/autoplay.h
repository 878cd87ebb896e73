#pragma once
// The autoplay bot: plays the named stages from the title through the buttons a player presses.
// Every press is a pointer tap at the point where the button is drawn, so it goes through the
// same hit testing and button calls as a finger; the bot only reads the game's state (the order
// display, the guest at the counter, the wallet) to decide what to press next. On gimmick
// stages it taps a first-time hint away as a player would, then looks at what is drawn on top of
// each barrel: it swipes a lid off a barrel it needs, and presses a decoy for the topping the
// decoy shows.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/stage_report.h"
#include "app/autoplay/stage_target.h"
#include "engine/core/random.h"
#include "engine/core/vec2.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Engine;
class Node;
class World;
}  // namespace engine

namespace game {
class GuestManager;
class GuestScript;
class IngredientUiButtonScript;
}  // namespace game

namespace app {

struct Pressable;

// The buttons found under a row's parent (barrels or decoys), kept while nothing under it changes.
struct ButtonRow {
  struct Button {
    engine::Node* open;  // the button's open look, shown while it can be pressed
    const game::IngredientUiButtonScript* script;
  };
  engine::NodeRef parent;
  std::uint64_t version = 0;  // the parent's subtree version when the buttons were found
  std::vector<Button> buttons;
};

struct AutoplayConfig {
  std::vector<StageTarget> stages;
  // Chance per press of a wrong or extra ingredient (or an early bun); half of it is also the
  // chance per guest that the bot hesitates until the guest times out.
  double mistakes = 0.0;
  std::uint64_t seed = 1;  // the run's seed; the bot draws on a stream of its own, apart from the game's
  bool paced = false;      // about four presses a second of real time, for someone watching
  // Leave the last stage's result panel on screen (its stars out) instead of pressing OK, so a
  // screenshot taken at the end shows it.
  bool stayOnLastResult = false;
  // Stop after this many frames, wherever the bot is (a screenshot of a stage in play); when the
  // stages are played before, the game runs on to it.
  std::optional<long long> maxFrames;
  // Called after every frame the bot runs (benchmarks time the frames through it).
  std::function<void()> afterFrame;
};

class Autoplay {
 public:
  Autoplay(engine::Engine& engine, AutoplayConfig config);
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;

  // Plays every stage in order and writes one JSON line per stage to `out`. False when the
  // game ended early, got stuck, or an open stage could not be reached; Error() says why.
  [[nodiscard]] bool Run(std::ostream& out);
  [[nodiscard]] const std::string& Error() const { return error_; }

 private:
  struct Watched {
    engine::ComponentRef<game::GuestScript> guest;
    bool judged = false;
    bool timedOut = false;
  };

  bool Step();
  bool Steps(int n);
  template <class Ready>
  bool WaitFor(Ready ready, long long maxFrames, const char* what);
  bool Tap(engine::Node& node, const std::string& what);
  // Taps once nothing is drawn over the node's middle any more.
  bool TapWhenUncovered(engine::Node& node, const std::string& what);
  bool TapAt(engine::Vec2 point, const std::string& what);
  // A finger's swipe starting at `from`: down, a few moves, up (what drags a lid off a barrel).
  bool DragLid(engine::Vec2 from);
  bool PressTopping(const Pressable& p, StageReport& report);
  // In a window, waits out the rest of the gap since a press started at `pressStart`.
  bool PauseSince(double pressStart);
  // The clock's unscaled seconds: real time in a window, virtual time headless.
  double Now();
  bool Fail(const std::string& message);

  bool LeaveTitle();
  bool SettleOnMap();
  // Turns the map's pages with its arrows until `node` shows; false only when the game ended.
  bool TurnPagesTo(engine::Node& node);
  bool PlayStage(const StageTarget& target, StageReport& report, bool last);
  bool PlayUntilResult(StageReport& report, long long until);
  // One decision at the counter: a topping, a mistake or the bun. False when nothing to press.
  bool PressForOrder(StageReport& report, bool& pressed);
  void Observe(StageReport& report);
  // Counts the verdicts and time-outs not yet counted of the watched guests from `from` on.
  void NoteVerdicts(StageReport& report, std::size_t from);
  // Every frame: notes when a fever phase starts and ends, on the stage clock.
  void TimeFevers();
  // True while the bot has decided to let the guest at the counter wait (a mistake).
  bool Hesitates(const game::GuestManager& guests);

  engine::World& World();

  engine::Engine& engine_;
  AutoplayConfig config_;
  engine::Random random_;
  std::string error_;
  long long frames_ = 0;
  bool ended_ = false;
  bool frameLimitReached_ = false;
  std::vector<Watched> watched_;
  engine::ComponentRef<game::GuestScript> atCounter_;  // the last guest Observe saw at the counter
  std::uint64_t seenVerdicts_ = 0;                     // GuestScript::VerdictChanges() when last counted
  int playedStageMoney_ = 0;
  int playedFeverBonus_ = 0;
  int feverPieces_ = 0;                              // toppings on the current fever stack
  std::vector<double> fevers_;                       // lengths of this stage's fever phases so far
  std::optional<double> feverStart_;                 // stage clock when the running fever began
  engine::ComponentRef<game::GuestScript> decided_;  // the guest the hesitation roll was for
  bool hesitating_ = false;
  ButtonRow barrels_, decoys_;
};

}  // namespace app
