#pragma once
// Base of every stage entry on the stage map (the catalogue's stages, the hidden slot and the
// score mode): the stage's parameters, its pop-up panel and the copy of the parameters into the
// stage manager when the stage starts. Entries belong to the map scene and start unset each load.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "game/core/data_collection.h"

namespace engine {
class Button;
class Node;
class Text;
}  // namespace engine

namespace game {

class PlayerScript;

class StageMap : public engine::Component {
 public:
  bool _clear = false;
  engine::NodeRef _optionObj;  // this stage's panel; unset until the first opening
  engine::NodeRef _blurObj;
  int _nowStageNumber = 0;
  int _nowStageNumber_2 = 0;
  DataCollection::EStageCollection _eStageCollection = DataCollection::EStageCollection::STAGE_1;
  float _gameAllTime = 0.0f;
  float _minTime = 0.0f;
  float _maxTime = 0.0f;
  engine::ComponentRef<engine::Text> _reautationText;
  engine::ComponentRef<engine::Text> _timeText;
  std::vector<DataCollection::EIngredientNumber> _ingredientList;
  int _toppingMin = 0;
  int _toppingMax = 0;
  int _reautationMinNumber = 0;
  float _minStageTime = 0.0f;
  float _maxStageTime = 0.0f;
  int _minStageEvaluation = 0;
  int _maxStageEvaluation = 0;
  bool _feverStage = false;
  engine::ComponentRef<PlayerScript> _player;
  bool _gimmickGuestStage = false;
  int _gimmickGuestNumber = 0;
  int _gimmickSkillCount = 0;
  int _gimmickNumber = 0;
  DataCollection::EGimmick _gimmickList = DataCollection::EGimmick::POSRESET;
  bool _tutorialStage = false;
  DataCollection::ETutorialStage _tutorialList = DataCollection::ETutorialStage::ONESTAGE;
  bool _advertismentStage = false;
  bool _infinityMode = false;
  // A catalogue stage's name ("1-7"), shown in its panel's title; empty keeps the scene's title.
  std::string _stageName;

  // Sets every parameter and binds the panel; runs on the first opening only.
  virtual void Init() = 0;
  virtual void MenuOpen() = 0;
  virtual void MenuClose() = 0;

  [[nodiscard]] bool Clear() const { return _clear; }
  void Clear(bool clear) { _clear = clear; }

  // Whole minutes of `time` within the hour, and the seconds within the minute.
  [[nodiscard]] static int GetMinute(float time);
  [[nodiscard]] static int GetSecond(float time);
  // Panel texts: "x 3" for a reputation minimum of 3, "2:00" for a 120-second clock.
  [[nodiscard]] static std::string ReautationText(int reautationMinNumber);
  [[nodiscard]] static std::string TimeText(float gameAllTime);
  // The panel's line of what is special about a stage: "FEVER!" for a fever stage and the tricks
  // its gimmick guests play ("Tricks: swap, lid, decoy"); empty for a plain stage.
  [[nodiscard]] static std::string TricksText(bool fever, bool tricks, DataCollection::EGimmick gimmick);

 protected:
  // The player of the map scene ("Player"), looked up once.
  PlayerScript* FindPlayer();
  // The options root (first child of "Option Canvas"), as the stage manager holds it.
  engine::Node* OptionsRoot();
  // Binds `panel`'s buttons and texts: open calls `onOpen`, close calls MenuClose.
  void BindPanel(engine::Node* panel, engine::Node* blur, std::vector<engine::ComponentRef<engine::Button>>& buttons,
                 std::function<void()> onOpen);
  void ShowPanel(bool shown);
  // Shows the reputation and clock requirements on the bound panel texts.
  void FillPanelTexts();
  // The stage's topping pictures and its fever and tricks line on the bound panel.
  void FillPanelContents();
  void PlayMenuSelect();
  // Before a panel's first opening: the shared defaults, then the entry's own Init.
  void InitOnce();
  // Starts the fade-out, copies the parameters into the stage manager and raises the ready flag.
  void StartStage(int guestNumber);
};

}  // namespace game
