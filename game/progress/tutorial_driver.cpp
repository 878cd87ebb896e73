#include "game/progress/tutorial_driver.h"

#include <cstddef>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/screen/drawing.h"
#include "game/core/play_state.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_phase.h"
#include "game/core/stage_state.h"
#include "game/pad/pad_layout.h"
#include "game/progress/player_script.h"
#include "game/progress/tutorial_script.h"

namespace game {

namespace {

constexpr const char* kGameScene = "GameScene";

TutorialScript* FindTutorialScript(engine::World& world) {
  engine::Node* canvas = world.Find(kTutorialCanvas.Name());
  return canvas ? canvas->GetComponent<TutorialScript>() : nullptr;
}

// Whether a touch at `at` lands on the tutorial: the pages cover the screen, so it does unless
// something drawn over them (the pause button, the pause menu) takes it. Without a drawing
// system nothing is drawn over them.
bool TouchReachesTutorial(engine::World& world, engine::Vec2 at) {
  engine::Drawing* drawing = world.GetServices().drawing;
  const engine::Node* hit = drawing ? drawing->HitTest(at) : nullptr;
  if (hit == nullptr) return true;
  const engine::Node* canvas = world.Find(kTutorialCanvas.Name());
  for (const engine::Node* n = hit; n != nullptr; n = n->Parent())
    if (n == canvas) return true;
  return false;
}

}  // namespace

void DriveTutorial(engine::World& world, PlayerScript& player) {
  if (world.ActiveSceneName() != kGameScene || !player._tutorial) return;
  // A left stage's tutorial neither starts nor turns under the leave's fade: the leave put the
  // pages back to the first, and the next visit starts there.
  if (CurrentStagePhase(world) == StagePhase::Leaving) return;
  StageState& stage = *StageStateOf(world);
  if (!stage.GSTutorialStage()) return;
  const auto which = static_cast<std::size_t>(stage._tutorialList);
  if (which >= player._tutorial->size()) return;
  int& done = (*player._tutorial)[which];

  if (done == 1) {
    // Finished in an earlier run: the stage plays without pausing.
    EndTutorial(world);
    return;
  }
  if (done != 0 || PlayStateOf(world)->GSReady()) return;

  auto page = [&] {
    // A new game scene brings a new overlay: look it up again when the cached one is gone.
    if (!player._tutorialScript) {
      if (TutorialScript* script = FindTutorialScript(world))
        player._tutorialScript = engine::ComponentRef<TutorialScript>(script, script->GetNode().LifeToken());
    }
    if (TutorialScript* script = player._tutorialScript.Get())
      script->OneStageTutorial(player._nextTutorial, stage._tutorialList);
  };

  if (!player._startTutorial) {
    player._startTutorial = true;
    page();
    ++player._nextTutorial;
  }
  // Only what is meant for the pages turns them: nothing while the pause menu lies over them, and
  // no touch on the pause button drawn over them.
  const engine::Input* input = world.GetServices().input;
  const bool touched = input && StageLayerOnTop(world) == StageLayer::Tutorial &&
                       ((input->PointerWentDown() && TouchReachesTutorial(world, input->PointerPosition())) ||
                        PadAsks(*input, PadAction::Confirm));
  if (touched && stage._tutorialList == DataCollection::ETutorialStage::ONESTAGE) {
    page();
    const int before = player._nextTutorial++;
    if (before == TutorialScript::kPages) {
      done = 1;
      EndTutorial(world);
      player._startTutorial = false;
      player._nextTutorial = 0;
      player.TutorialUpdateSave();
    }
  }
}

void TutorialDriver::OnFrame() {
  engine::World& world = GetWorld();
  if (PlayerScript* player = PlayerScript::Find(world)) DriveTutorial(world, *player);
}

}  // namespace game
