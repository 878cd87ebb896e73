/*
 * Forwards each call to the run's GameManager or StageManager, which GetInstance creates when none
 * exists yet.
 */
#include "game/core/flow_calls.h"

#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"

namespace game::flow {

void LoadProgressAndAssets(engine::World& world) {
  GameManager& gm = *GameManager::GetInstance(world);
  gm.GameLoad();
  gm.SaveAndLoadMethod();
}

void LoadAssets(engine::World& world) { GameManager::GetInstance(world)->SaveAndLoadMethod(); }

void EnterScene(engine::World& world, DataCollection::EChangeScene scene) {
  GameManager& gm = *GameManager::GetInstance(world);
  // ChangeStageSceneMethod sets _scene to GAME; ChangeGameSceneMethod sets it to STAGEMAP,
  // whatever other value was passed.
  if (scene == DataCollection::EChangeScene::GAME)
    gm.ChangeStageSceneMethod();
  else
    gm.ChangeGameSceneMethod();
  // Comes last because it picks the button's path from the _scene set above.
  gm.LogViewerButtonFind();
}

void ToggleLogViewer(engine::World& world) { GameManager::GetInstance(world)->OnClickLogViewer(); }

void SettleStage(engine::World& world) { StageManager::GetInstance(world)->StageUnlock(); }

}  // namespace game::flow
