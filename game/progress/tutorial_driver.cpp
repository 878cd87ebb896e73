/*
 * Steps the tutorial forward by one frame, using a started flag, a next-page number and a list of
 * done entries that live in the player. Early returns drop the frames with nothing to do; after
 * them the overlay is opened once and then advanced by touches. The overlay component only draws
 * the step it is given, so the count kept here decides when the tutorial ends and is saved.
 */
#include "game/progress/tutorial_driver.h"

#include <cstddef>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/game_manager.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_manager.h"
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

}  // namespace

void DriveTutorial(engine::World& world, PlayerScript& player) {
  if (world.ActiveSceneName() != kGameScene || !player._tutorial) return;
  StageManager& stage = *StageManager::GetInstance(world);
  if (!stage.GSTutorialStage()) return;
  // The enum value doubles as the index into the done list, so a value past the list's end is
  // dropped before the entry is read.
  const auto which = static_cast<std::size_t>(stage._tutorialList);
  if (which >= player._tutorial->size()) return;
  int& done = (*player._tutorial)[which];

  if (done == 1) {
    // Finished in an earlier run: the stage plays without pausing.
    stage.GSTutorialStage(false);
    return;
  }
  if (done != 0 || GameManager::GetInstance(world)->GSReady()) return;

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
  const engine::Input* input = world.GetServices().input;
  const bool touched = input && (input->PointerWentDown() || PadAsks(*input, PadAction::Confirm));
  if (touched && stage._tutorialList == DataCollection::ETutorialStage::ONESTAGE) {
    page();
    // The old value is tested, which is the step just sent: opening sends 0, the touches send 1 to
    // 5, and step 5 (kPages) both closes the overlay and finishes the tutorial.
    const int before = player._nextTutorial++;
    if (before == TutorialScript::kPages) {
      done = 1;
      stage.GSTutorialStage(false);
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
