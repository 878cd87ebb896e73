#pragma once
// The rules the monkey holds the game to after every frame, given what it read after the frame
// before. Each broken rule is one sentence; an empty list means the frame was sound.
#include <string>
#include <vector>

#include "tests/monkey/game_view.h"

namespace monkey {

// One broken rule: a short name for counting, and what happened.
struct Broken {
  std::string rule;
  std::string sentence;
};

class Invariants {
 public:
  // Every rule the frame that led to `now` broke.
  [[nodiscard]] std::vector<Broken> Check(const GameView& now);

 private:
  // One stay in the game scene, from its first playing frame until it leaves for the map.
  struct Visit {
    bool left = false;    // the player left from the pause menu
    int settlements = 0;  // times the result panel came up
    float clockAtLeave = 0.0f;
  };

  void Fail(const char* rule, std::string sentence) { failures_.push_back({rule, std::move(sentence)}); }
  void CheckValues(const GameView& now);
  void CheckVisit(const GameView& was, const GameView& now);
  void CheckWallet(const GameView& was, const GameView& now, bool settlement);
  void CheckLists(const GameView& was, const GameView& now, bool settlement);
  void CheckTutorial(const GameView& was, const GameView& now);

  bool havePrevious_ = false;
  GameView previous_;
  Visit visit_;
  unsigned pagesSeen_ = 0;  // tutorial pages shown unpaused since the game scene opened
  std::vector<Broken> failures_;
};

}  // namespace monkey
