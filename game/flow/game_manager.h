#pragma once
// The game manager: holds the play state (game/core/play_state.h: which of the three scenes is
// active, the global play flags, the progress loaded at start and the ingredient catalogue);
// runs each scene's entry work on the physics step and hands the back key to the back-key rules
// and the gamepad to its focus. One per run (Singleton).
#include <string_view>
#include <vector>

#include "engine/scene/node_ref.h"
#include "game/core/data_collection.h"
#include "game/core/play_state.h"
#include "game/core/singleton.h"

namespace engine {
class Button;
class TypeRegistry;
}  // namespace engine

namespace game {

class PlayerScript;

class GameManager : public Singleton<GameManager>, public PlayState {
 public:
  static constexpr std::string_view kTypeName = "GameManager";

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

 private:
  friend void RegisterFlowTypes(engine::TypeRegistry& registry);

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
};

}  // namespace game
