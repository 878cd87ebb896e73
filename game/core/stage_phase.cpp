#include "game/core/stage_phase.h"

#include <string_view>

#include "engine/core/clock.h"
#include "engine/scene/world.h"
#include "game/core/game_manager.h"
#include "game/core/stage_manager.h"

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

}  // namespace

StagePhase CurrentStagePhase(engine::World& world) {
  if (world.ActiveSceneName() != kGameScene) return StagePhase::Off;
  const GameManager& gm = *GameManager::GetInstance(world);
  const StagePhaseSwitches& own = Switches(world);
  if (own.left) return StagePhase::Leaving;
  if (gm._gameOver) return StagePhase::Ended;
  if (gm.GSReady()) return StagePhase::Ready;
  if (StageManager::GetInstance(world)->GSTutorialStage()) return StagePhase::Tutorial;
  if (own.hintUp) return StagePhase::Hint;
  return StagePhase::Running;
}

StageLayer StageLayerOnTop(engine::World& world) {
  const StagePhase phase = CurrentStagePhase(world);
  switch (phase) {
    case StagePhase::Off:
    case StagePhase::Ended:
    case StagePhase::Leaving:
      return StageLayer::None;
    case StagePhase::Ready:
    case StagePhase::Tutorial:
    case StagePhase::Hint:
    case StagePhase::Running:
      break;
  }
  if (Paused(world)) return StageLayer::PauseMenu;
  switch (phase) {
    case StagePhase::Tutorial:
      return StageLayer::Tutorial;
    case StagePhase::Hint:
      return StageLayer::Hint;
    case StagePhase::Running:
      return StageLayer::Counter;
    default:
      return StageLayer::None;
  }
}

bool StageRuns(engine::World& world) { return CurrentStagePhase(world) == StagePhase::Running; }

bool CounterTakesInput(engine::World& world) { return StageLayerOnTop(world) == StageLayer::Counter; }

bool GuestsMayCome(engine::World& world) {
  const StagePhase phase = CurrentStagePhase(world);
  return phase == StagePhase::Tutorial || phase == StagePhase::Hint || phase == StagePhase::Running;
}

bool StageMaySettle(engine::World& world) { return CurrentStagePhase(world) == StagePhase::Ended; }

bool StageInPlay(engine::World& world) {
  const StagePhase phase = CurrentStagePhase(world);
  return phase != StagePhase::Off && phase != StagePhase::Ended && phase != StagePhase::Leaving;
}

void BeginStage(engine::World& world) {
  Switches(world) = {};
  GameManager::GetInstance(world)->GSReady(true);
}

void EndReadyCue(engine::World& world) { GameManager::GetInstance(world)->GSReady(false); }

void EndTutorial(engine::World& world) { StageManager::GetInstance(world)->GSTutorialStage(false); }

void ShowHint(engine::World& world, bool up) { Switches(world).hintUp = up; }

bool EndStage(engine::World& world) {
  GameManager& gm = *GameManager::GetInstance(world);
  if (Switches(world).left || gm._gameOver) return false;
  gm._gameOver = true;
  return true;
}

void LeaveStage(engine::World& world) { Switches(world).left = true; }

}  // namespace game
