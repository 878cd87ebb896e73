#pragma once
// The monkey: plays a running game with seeded random input (taps on whatever buttons are shown,
// taps anywhere, keys, pad presses, pauses and leaves, now and then a right topping so stages
// can be cleared) and checks the invariants after every frame. Cost per frame: one game frame
// and one GameView read.
#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "tests/monkey/game_view.h"
#include "tests/monkey/invariants.h"
#include "tests/monkey/monkey_random.h"

namespace engine {
class Engine;
class Button;
struct Vec2;
}  // namespace engine

namespace monkey {

// What a run went through, for the closing line.
struct MonkeyStats {
  long long frames = 0;
  int stages = 0;       // stays in the game scene
  int scoreStages = 0;  // of them in the score mode
  int secondCollection = 0;
  int results = 0;
  int scoreResults = 0;
  int clears = 0;
  int leaves = 0;
  int lateLeaves = 0;  // left with under two seconds on the clock
  int purchases = 0;
  int tutorialsDone = 0;
  int launches = 0;
  void Add(const MonkeyStats& o);
};

struct MonkeyFailure {
  long long frame = 0;
  std::vector<Broken> broken;
  std::string where;
  std::deque<std::string> recentActions;
};

class MonkeyPlayer {
 public:
  // `trace`, when given, gets one line per action. `onBroken`, when given, hears of every broken
  // rule and the run goes on; without it the first frame that breaks one ends the run.
  using BrokenSink = std::function<void(long long frame, const Broken&)>;
  MonkeyPlayer(engine::Engine& engine, MonkeyRandom& random, long long firstFrame, std::ostream* trace,
               BrokenSink onBroken = {});
  MonkeyPlayer(const MonkeyPlayer&) = delete;
  MonkeyPlayer& operator=(const MonkeyPlayer&) = delete;

  enum class Outcome { BudgetSpent, Quit, Failed };
  // Plays until frame `lastFrame` (counted over the whole seed), the player quits, or a rule breaks.
  Outcome Play(long long lastFrame);
  [[nodiscard]] const MonkeyFailure& Failure() const { return failure_; }
  [[nodiscard]] const MonkeyStats& Stats() const { return stats_; }
  [[nodiscard]] long long Frame() const { return frame_; }

 private:
  bool Step();  // one frame, then the checks; false to stop
  bool Steps(int n);
  bool TapAt(float x, float y, const std::string& what);
  bool TapButton(engine::Button& button);
  bool Key(int code, const std::string& name);
  bool Pad(int index);  // a PadButton by number
  bool Act();           // one action chosen for what is on screen
  bool Assist();
  bool LeaveLate();
  void Note(const std::string& action);
  void Count(const GameView& was, const GameView& now);
  [[nodiscard]] engine::Button* ButtonCalling(const char* operation);

  engine::Engine& engine_;
  MonkeyRandom& random_;
  std::ostream* trace_;
  BrokenSink onBroken_;
  long long frame_;
  bool quit_ = false;
  bool failed_ = false;
  Invariants invariants_;
  GameView view_;
  bool haveView_ = false;
  // The stage being played: how well the monkey plays it and when it leaves it.
  double assist_ = 0.0;
  double leaveAt_ = -1.0;
  bool leaveTried_ = false;
  bool calm_ = false;              // plays the stage to its end: nothing that pauses or leaves it
  double towardsScoreMode_ = 0.0;  // chance per action on the map of a step towards the score mode
  MonkeyStats stats_;
  MonkeyFailure failure_;
  std::deque<std::string> recent_;
};

}  // namespace monkey
