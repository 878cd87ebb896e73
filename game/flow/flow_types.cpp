/*
 * Gives the type registry a table of string names for the two flow managers, tying each name to a
 * member, an accessor or a method. Plain members go in by pointer; values nested in a struct or an
 * array go in through a small lambda that returns a reference to the live value. The registered
 * type name is also what Singleton::GetInstance gives the node it creates for a manager.
 */
#include "game/flow/flow_types.h"

#include "engine/scene/type_registry.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"

namespace game {

void RegisterFlowTypes(engine::TypeRegistry& registry) {
  // The saved values sit inside _loaded, which GameLoad replaces as a whole, so each accessor
  // reaches through the manager on every call instead of holding an address. The explicit auto&
  // return matters: a plain auto would hand back a copy, and a write through the name would be
  // lost. _playerSoundMuteSave is a direct member because GameLoad fills it from the SoundManager,
  // not from the saved progress.
  registry.Register<GameManager>()
      .Field("_gameOver", &GameManager::_gameOver)
      .Field("_ready", &GameManager::_ready)
      .FieldAt(
          "_playerStarAllCountSave", [](auto& gm) -> auto& { return gm._loaded.starAllCount; })
      .FieldAt(
          "_playerMoneySave", [](auto& gm) -> auto& { return gm._loaded.money; })
      .FieldAt(
          "_playerDiamondSave", [](auto& gm) -> auto& { return gm._loaded.diamond; })
      .FieldAt(
          "_playerStagePageSave", [](auto& gm) -> auto& { return gm._loaded.stagePage; })
      .Field("_playerSoundMuteSave", &GameManager::_playerSoundMuteSave)
      .FieldAt(
          "_playerNowTruckSkinSave", [](auto& gm) -> auto& { return gm._loaded.nowTruckSkin; })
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

  // The two accessors both read index 1, the slot CollectionIndex gives STAGE_2, though their
  // names count differently: _nowStage_2 numbers the collections from one, _hiddenStage_1Count
  // from zero. Several members named here, such as _tutorialStage, are not public, so this
  // function depends on friend access to the manager.
  registry.Register<StageManager>()
      .Field("_eStageCollection", &StageManager::_eStageCollection)
      .FieldAt(
          "_nowStage_2", [](auto& stage) -> auto& { return stage._nowStage[1]; })
      .Field("_nowGuest", &StageManager::_nowGuest)
      .FieldAt(
          "_hiddenStage_1Count", [](auto& stage) -> auto& { return stage._hiddenStageCount[1]; })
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
}

}  // namespace game
