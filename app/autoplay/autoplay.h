#pragma once
// The autoplay bot: plays the named stages from the title through the buttons a player presses.
// Every press is a pointer tap at the point where the button is drawn, so it goes through the
// same hit testing and button calls as a finger; the bot only reads the game's state (the order
// display, the guest at the counter, the wallet) to decide what to press next.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/autoplay/stage_report.h"
#include "app/autoplay/stage_target.h"
#include "engine/core/random.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Engine;
class Node;
class World;
}  // namespace engine

namespace game {
class GuestScript;
}

namespace app {

struct AutoplayConfig {
  std::vector<StageTarget> stages;
  double mistakes = 0.0;   // chance per press of a wrong or extra ingredient (or an early bun)
  std::uint64_t seed = 1;  // the bot's own random numbers; the game keeps its own
  bool paced = false;      // a few presses a second, for someone watching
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
  bool Pause();
  bool Fail(const std::string& message);

  bool LeaveTitle();
  bool SettleOnMap();
  // Turns the map's pages with its arrows until `node` shows; false only when the game ended.
  bool TurnPagesTo(engine::Node& node);
  bool PlayStage(const StageTarget& target, StageReport& report);
  bool PlayUntilResult(StageReport& report, long long until);
  // One decision at the counter: a topping, a mistake or the bun. False when nothing to press.
  bool PressForOrder(StageReport& report, bool& pressed);
  void Observe(StageReport& report);

  engine::World& World();

  engine::Engine& engine_;
  AutoplayConfig config_;
  engine::Random random_;
  std::string error_;
  long long frames_ = 0;
  bool ended_ = false;
  std::vector<Watched> watched_;
  int playedStageMoney_ = 0;
  int playedFeverBonus_ = 0;
  int feverPieces_ = 0;  // toppings on the current fever stack
};

}  // namespace app
