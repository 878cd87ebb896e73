/*
 * Tells the type registry about the four core components, so that scene data can set their fields
 * and buttons can call their operations by name. Each chain ties a text name to a member pointer,
 * and that text is the only link between a scene file and the C++ member. A member can therefore
 * be renamed freely, while changing the quoted name cuts off data that still uses the old one.
 * RegisterCoreTypes keeps no state of its own; everything goes into the registry it is given.
 */
#include "game/core/core_types.h"

#include "engine/scene/type_registry.h"
#include "game/core/check_script.h"
#include "game/core/game_manager.h"
#include "game/core/json_manager.h"
#include "game/core/stage_manager.h"

namespace game {

// GameManager names this function as a friend, which is what lets it take pointers to private
// members such as _ready.
void RegisterCoreTypes(engine::TypeRegistry& registry) {
  // Only part of the manager is exposed. The progress lists, _scene and _relaxedMode are set by
  // code alone, and IngredientDataSave is left out, so no button can start the catalogue generator
  // by name.
  registry.Register<GameManager>()
      .Field("_gameOver", &GameManager::_gameOver)
      .Field("_ready", &GameManager::_ready)
      .Field("_playerStarAllCountSave", &GameManager::_playerStarAllCountSave)
      .Field("_playerMoneySave", &GameManager::_playerMoneySave)
      .Field("_playerDiamondSave", &GameManager::_playerDiamondSave)
      .Field("_playerStagePageSave", &GameManager::_playerStagePageSave)
      .Field("_playerSoundMuteSave", &GameManager::_playerSoundMuteSave)
      .Field("_playerNowTruckSkinSave", &GameManager::_playerNowTruckSkinSave)
      .Operation("Quit", &GameManager::Quit)
      .Operation("TitleSceneStartButton", &GameManager::TitleSceneStartButton)
      .Operation("TitleSceneBackButton", &GameManager::TitleSceneBackButton)
      .Operation("GameInfoDelete", &GameManager::GameInfoDelete)
      .Operation("GameLoad", &GameManager::GameLoad)
      .Operation("SaveAndLoadMethod", &GameManager::SaveAndLoadMethod)
      .Operation("LoadAllSound", &GameManager::LoadAllSound)
      .Operation("LoadAllSprite", &GameManager::LoadAllSprite)
      .Operation("ChangeStageSceneMethod", &GameManager::ChangeStageSceneMethod)
      .Operation("ChangeGameSceneMethod", &GameManager::ChangeGameSceneMethod)
      .Operation("ChangeLodingSceneMethod", &GameManager::ChangeLodingSceneMethod)
      .Operation("LogViewerButtonFind", &GameManager::LogViewerButtonFind)
      .Operation("OnClickLogViewer", &GameManager::OnClickLogViewer)
      .Operation("IngredientDataLoad", &GameManager::IngredientDataLoad);

  // The two topping counts are the only fields registered with bounds, 0 to 100. Each bound
  // concerns its own field and says nothing about how the minimum and maximum relate.
  registry.Register<StageManager>()
      .Field("_eStageCollection", &StageManager::_eStageCollection)
      .Field("_nowStage_2", &StageManager::_nowStage_2)
      .Field("_nowGuest", &StageManager::_nowGuest)
      .Field("_hiddenStage_1Count", &StageManager::_hiddenStage_1Count)
      .Field("_ingredientList", &StageManager::_ingredientList)
      .Field("_toppingMin", &StageManager::_toppingMin, engine::FieldBounds<int>{0, 100})
      .Field("_toppingMax", &StageManager::_toppingMax, engine::FieldBounds<int>{0, 100})
      .Field("_minStageTime", &StageManager::_minStageTime)
      .Field("_maxStageTime", &StageManager::_maxStageTime)
      .Field("_minStageEvaluation", &StageManager::_minStageEvaluation)
      .Field("_maxStageEvaluation", &StageManager::_maxStageEvaluation)
      .Field("_nowEvaluationScore", &StageManager::_nowEvaluationScore)
      .Field("_stageClear", &StageManager::_stageClear)
      .Field("_notStageClear", &StageManager::_notStageClear)
      .Field("_feverStageM", &StageManager::_feverStageM)
      .Field("_gimmickGuestStage", &StageManager::_gimmickGuestStage)
      .Field("_gimmickGuestNumber", &StageManager::_gimmickGuestNumber)
      .Field("_gimmickSkillCount", &StageManager::_gimmickSkillCount)
      .Field("_gimmickNumber", &StageManager::_gimmickNumber)
      .Field("_gimmickList", &StageManager::_gimmickList)
      .Field("_tutorialStage", &StageManager::_tutorialStage)
      .Field("_tutorialList", &StageManager::_tutorialList)
      .Field("_infinityMode", &StageManager::_infinityMode)
      .Field("_advertismentStage", &StageManager::_advertismentStage)
      .Operation("StageUnlock", &StageManager::StageUnlock)
      .Operation("FindStageMapObj", &StageManager::FindStageMapObj)
      .Operation("PlayerMoneyBackendServerSave", &StageManager::PlayerMoneyBackendServerSave);

  // No operations here: GameManager calls JsonManager directly and passes its own path and class
  // name.
  registry.Register<JsonManager>()
      .Field("_filePath", &JsonManager::_filePath)
      .Field("_className", &JsonManager::_className);

  // Has neither fields nor operations; registering it just makes the type known to the registry.
  registry.Register<CheckScript>();
}

}  // namespace game
