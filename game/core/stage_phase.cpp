#include "game/core/stage_phase.h"

#include <string_view>

#include "engine/core/clock.h"
#include "engine/scene/world.h"
#include "game/core/play_state.h"
#include "game/core/stage_state.h"

namespace game {

namespace {

// The phase's own switches; the rest of it lives in the managers' shared flags. Per world, so
// every test's world starts with no stage left and no hint up.
struct StagePhaseSwitches {
  bool hintUp = false;
  bool left = false;
};

StagePhaseSwitches& Switches(engine::World& world) { return world.Global<StagePhaseSwitches>(); }

constexpr std::string_view kGameScene = "GameScene";

// The pause menu is the only thing that stops game time.
bool Paused(engine::World& world) { return world.GetClock().TimeScale() == 0.0f; }

// A stage on screen that has neither ended nor been left.
constexpr bool InPlay(StagePhase phase) {
  return phase == StagePhase::Ready || phase == StagePhase::Tutorial || phase == StagePhase::Hint ||
         phase == StagePhase::Running;
}

}  // namespace

StagePhase CurrentStagePhase(engine::World& world) {
  if (world.ActiveSceneName() != kGameScene) return StagePhase::Off;
  const PlayState& gm = *PlayStateOf(world);
  const StagePhaseSwitches& own = Switches(world);
  if (own.left) return StagePhase::Leaving;
  if (gm._gameOver) return StagePhase::Ended;
  if (gm.GSReady()) return StagePhase::Ready;
  if (StageStateOf(world)->GSTutorialStage()) return StagePhase::Tutorial;
  if (own.hintUp) return StagePhase::Hint;
  return StagePhase::Running;
}

StageLayer StageLayerOnTop(engine::World& world) {
  const StagePhase phase = CurrentStagePhase(world);
  if (!InPlay(phase)) return StageLayer::None;
  if (Paused(world)) return StageLayer::PauseMenu;
  switch (phase) {
    case StagePhase::Tutorial:
      return StageLayer::Tutorial;
    case StagePhase::Hint:
      return StageLayer::Hint;
    case StagePhase::Running:
      return StageLayer::Counter;
    default:
      return StageLayer::None;  // the ready cue: nothing to press yet
  }
}

bool StageRuns(engine::World& world) { return CurrentStagePhase(world) == StagePhase::Running; }

bool CounterTakesInput(engine::World& world) { return StageLayerOnTop(world) == StageLayer::Counter; }

bool GuestsMayCome(engine::World& world) {
  const StagePhase phase = CurrentStagePhase(world);
  return InPlay(phase) && phase != StagePhase::Ready;
}

bool StageMaySettle(engine::World& world) { return CurrentStagePhase(world) == StagePhase::Ended; }

bool StageInPlay(engine::World& world) { return InPlay(CurrentStagePhase(world)); }

void BeginStage(engine::World& world) {
  Switches(world) = {};
  PlayStateOf(world)->GSReady(true);
}

void EndReadyCue(engine::World& world) { PlayStateOf(world)->GSReady(false); }

void EndTutorial(engine::World& world) { StageStateOf(world)->GSTutorialStage(false); }

void ShowHint(engine::World& world, bool up) { Switches(world).hintUp = up; }

void EndStage(engine::World& world) {
  if (!Switches(world).left) PlayStateOf(world)->_gameOver = true;
}

void LeaveStage(engine::World& world) { Switches(world).left = true; }

}  // namespace game
