#pragma once
// The game manager: which of the three scenes is active, the global play flags, the progress
// loaded at start and the ingredient catalogue; runs each scene's entry work on the physics
// step and hands the back key to the back-key rules and the gamepad to its focus. One per run (Singleton).
#include <string_view>
#include <vector>

#include "engine/scene/node_ref.h"
#include "game/core/data_collection.h"
#include "game/core/saved_progress.h"
#include "game/core/singleton.h"
#include "game/shell/progress_notice.h"

namespace engine {
class Button;
class TypeRegistry;
}  // namespace engine

namespace game {

class PlayerScript;

// Object name of the in-game log viewer (the engine's LogViewer component) that every scene
// carries, hidden; its button is in the option menu's panel.
inline constexpr const char* kLogViewerName = "Log Viewer";

class GameManager : public Singleton<GameManager> {
 public:
  static constexpr std::string_view kTypeName = "GameManager";

  std::vector<STIngredientData> _listIngredient;
  DataCollection::EChangeScene _scene = DataCollection::EChangeScene::LODING;
  bool _gameOver = false;
  bool _notGameOver = false;
  bool _guestStopTime = false;
  bool _fadeAction = false;
  DataCollection::EGameMode _gameMode = DataCollection::EGameMode::SPEEDTOUCHGAME;

  // Loaded progress. The player takes these very arrays (shared, not copied).
  ProgressList _playerStageMap_0_Clear_NormalSave = std::make_shared<std::vector<int>>(SavedProgress::kStage1Length, 0);
  ProgressList _playerStageMap_0_Clear_HiddenSave = std::make_shared<std::vector<int>>(SavedProgress::kHiddenLength, 0);
  ProgressList _playerStageMap_0_Clear_Normal_StarCountSave =
      std::make_shared<std::vector<int>>(SavedProgress::kStage1Length, 0);
  ProgressList _playerStageMap_1_Clear_NormalSave = std::make_shared<std::vector<int>>(SavedProgress::kStage2Length, 0);
  ProgressList _playerStageMap_1_Clear_HiddenSave = std::make_shared<std::vector<int>>();  // declared, never filled
  ProgressList _playerStageMap_1_Clear_Normal_StarCountSave =
      std::make_shared<std::vector<int>>(SavedProgress::kStage2Length, 0);
  int _playerStarAllCountSave = 0;
  int _playerMoneySave = SavedProgress::kDefaultMoney;
  int _playerDiamondSave = 0;
  int _playerStagePageSave = 0;
  ProgressList _playerTutorialSave = std::make_shared<std::vector<int>>(SavedProgress::kTutorialLength, 0);
  bool _playerSoundMuteSave = false;
  // Relaxed mode: guests wait twice as long; nothing else changes. Kept in the settings store.
  bool _relaxedMode = false;
  int _playerNowTruckSkinSave = 0;
  // What the save banner names: kept here, as the banner is, across scene loads.
  SaveProblems _saveProblems;
  ProgressList _playerTruckSkinSave = std::make_shared<std::vector<int>>(std::vector<int>{1, 0, 0, 0, 0});

  // --- lifecycle -------------------------------------------------------------------------
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFixedStep() override;  // scene-entry work
  void OnFrame() override;      // the back key (back_key.h), the pad's Start and its focus

  // --- operations ------------------------------------------------------------------------
  void Quit();
  void TitleSceneStartButton();
  void TitleSceneBackButton();
  void GameInfoDelete();
  void GameLoad();
  void SaveAndLoadMethod();
  void LoadAllSound();
  void LoadAllSprite();
  void ChangeStageSceneMethod();
  void ChangeGameSceneMethod();
  void ChangeLodingSceneMethod();
  void LogViewerButtonFind();
  void OnClickLogViewer();
  [[nodiscard]] engine::Node* ReturnParticleObject() const { return _particleM.Get(); }
  void IngredientDataLoad();
  // The catalogue generator: writes the data file below JsonManager's write root.
  // False when the file could not be written.
  bool IngredientDataSave();

  // --- properties ------------------------------------------------------------------------
  [[nodiscard]] bool GSOneStageMapScene() const { return _oneStageMapScene; }
  void GSOneStageMapScene(bool value) { _oneStageMapScene = value; }
  [[nodiscard]] bool GSReady() const { return _ready; }
  void GSReady(bool value) { _ready = value; }

 private:
  friend void RegisterCoreTypes(engine::TypeRegistry& registry);

  void StageMapFirstEntry();
  // On the title of a run whose settings file was found damaged: says so, naming the kept file.
  void ShowDamagedFileNotice();
  // "StageCanvas/Scroll View/List/<page>/Normal".
  engine::Node* FindStageList(std::string_view belowCanvas) const;
  void ArriveAtStageMap();

  engine::ComponentRef<PlayerScript> _player;
  engine::NodeRef _particleM;
  bool _oneLodingStageMapScene = false;
  bool _oneStageMapScene = false;
  bool _oneGameScene = false;
  engine::NodeRef _logViewerObj;
  engine::ComponentRef<engine::Button> _logViewerButton;
  bool _ready = false;
};

}  // namespace game
