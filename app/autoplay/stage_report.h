#pragma once
// What the autoplay bot prints after each stage: one JSON object per line.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app {

struct StageReport {
  // Judgment names in the game's order (DataCollection::EGuestJudgment 0..4).
  static constexpr std::array<const char*, 5> kJudgments = {"perfect", "great", "nice", "ok", "wrong"};

  std::string stage;
  std::uint64_t seed = 0;  // the run's, so any line can be played again with --seed
  bool locked = false;
  std::string unreachable;  // why an open stage could not be brought on screen; empty when it could
  bool cleared = false;
  int stars = 0;
  int stageMoney = 0;
  int feverBonus = 0;
  std::vector<double> fevers;  // stage seconds each fever phase lasted, to 0.1 s
  int wallet = 0;
  int guestsServed = 0;
  std::array<int, 5> judgments{};
  int guestsTimedOut = 0;
  int lidsDragged = 0;    // lids the bot swiped off a barrel it needed
  int decoysPressed = 0;  // decoy buttons it pressed
  long long frames = 0;
  std::string dailyLine;  // the daily stage's line to share; empty for other stages

  [[nodiscard]] nlohmann::ordered_json ToJson() const;
};

}  // namespace app
