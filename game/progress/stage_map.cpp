#include "game/progress/stage_map.h"

#include <cmath>
#include <utility>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/stage_manager.h"
#include "game/progress/player_script.h"
#include "game/shell/fade_in_out_manager.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

constexpr const char* kMenuSelectSound = "Sound/EffectSound/menu_select";

template <class T>
engine::ComponentRef<T> RefTo(engine::Node* node) {
  T* component = node ? node->GetComponent<T>() : nullptr;
  if (!component) return {};
  return engine::ComponentRef<T>(component, node->LifeToken());
}

}  // namespace

int StageMap::GetMinute(float time) { return static_cast<int>(std::fmod(time / 60.0f, 60.0f)); }

int StageMap::GetSecond(float time) { return static_cast<int>(std::fmod(time, 60.0f)); }

std::string StageMap::ReautationText(int reautationMinNumber) { return "x " + std::to_string(reautationMinNumber); }

std::string StageMap::TimeText(float gameAllTime) {
  return std::to_string(GetMinute(gameAllTime)) + " : " + std::to_string(GetSecond(gameAllTime));
}

PlayerScript* StageMap::FindPlayer() {
  if (!_player) {
    if (PlayerScript* player = PlayerScript::Find(GetWorld()))
      _player = engine::ComponentRef<PlayerScript>(player, player->GetNode().LifeToken());
  }
  return _player.Get();
}

engine::Node* StageMap::OptionsRoot() {
  StageManager* stageManager = StageManager::GetInstance(GetWorld());
  if (engine::Node* root = stageManager->_optionObj.Get()) return root;
  // The stage manager was first made outside the map scene: take the root from the scene.
  engine::Node* canvas = GetWorld().Find("Option Canvas");
  engine::Node* root = canvas ? canvas->Child(0) : nullptr;
  if (root) stageManager->_optionObj = root->Ref();
  return root;
}

void StageMap::BindPanel(engine::Node* panel, engine::Node* blur,
                         std::vector<engine::ComponentRef<engine::Button>>& buttons, std::function<void()> onOpen) {
  if (!panel) return;
  _optionObj = panel->Ref();
  if (blur) _blurObj = blur->Ref();
  buttons = {RefTo<engine::Button>(panel->FindChild("OpenButton")),
             RefTo<engine::Button>(panel->FindChild("CloseButton"))};
  _reautationText = RefTo<engine::Text>(panel->FindChild("ReautationText"));
  _timeText = RefTo<engine::Text>(panel->FindChild("TimeText"));
  // The panel lives and dies with this entry's scene, so the listeners never outlive it.
  if (engine::Button* open = buttons[0].Get()) open->AddListener(std::move(onOpen));
  if (engine::Button* close = buttons[1].Get()) close->AddListener([this] { MenuClose(); });
}

void StageMap::ShowPanel(bool shown) {
  if (engine::Node* blur = _blurObj.Get()) blur->SetActive(shown);
  engine::Node* panel = _optionObj.Get();
  if (!panel) return;
  if (engine::Node* mark = panel->FindChild("RelaxedMark"))
    mark->SetActive(shown && GameManager::GetInstance(GetWorld())->_relaxedMode);
  panel->SetActive(shown);
}

void StageMap::FillPanelTexts() {
  if (engine::Text* text = _reautationText.Get()) text->SetText(ReautationText(_reautationMinNumber));
  if (engine::Text* text = _timeText.Get()) text->SetText(TimeText(_gameAllTime));
}

void StageMap::InitOnce() {
  if (_optionObj) return;
  _tutorialStage = false;
  _advertismentStage = true;
  _minStageEvaluation = 15;
  _maxStageEvaluation = 20;
  Init();
}

void StageMap::PlayMenuSelect() { SoundManager::GetInstance(GetWorld())->PlayEffectSound(kMenuSelectSound); }

void StageMap::StartStage(int guestNumber) {
  engine::World& world = GetWorld();
  GameManager* gameManager = GameManager::GetInstance(world);
  if (gameManager->_fadeAction) return;  // a second press during the fade starts nothing
  gameManager->_fadeAction = true;
  FadeInOutManager::GetInstance(world)->FadeOutStart();

  using DataCollection::EStageCollection;
  StageManager& stage = *StageManager::GetInstance(world);
  stage._maxGuest = guestNumber;
  stage.GSEStageCollection(_eStageCollection);
  if (_eStageCollection == EStageCollection::STAGE_2) stage._nowStage_2 = _nowStageNumber_2;
  if (_eStageCollection == EStageCollection::STAGE_1) stage._nowStage = _nowStageNumber;
  stage._minTime = _minTime;
  stage._maxTime = _maxTime;
  stage._gameAllTimeStage = _gameAllTime;
  stage._ingredientList = _ingredientList;
  stage._toppingMin = _toppingMin;
  stage._toppingMax = _toppingMax;
  stage._reautationMinNumber = _reautationMinNumber;
  stage._minStageTime = _minStageTime;
  stage._maxStageTime = _maxStageTime;
  stage._feverStageM = _feverStage;
  stage.GSMinStageEvaluation(_minStageEvaluation);
  stage.GSMaxStageEvaluation(_maxStageEvaluation);
  stage.GSGimmickGuestStage(_gimmickGuestStage);
  stage.GSGimmickGuestNumber(_gimmickGuestNumber);
  stage.GSGimmickSkillCount(_gimmickSkillCount);
  stage.GSGimmickNumber(_gimmickNumber);
  stage._gimmickList = _gimmickList;
  stage.GSTutorialStage(_tutorialStage);
  stage._tutorialList = _tutorialList;
  stage.GSAdvertismentStage(_advertismentStage);
  stage.GSInfinityMode(_infinityMode);

  gameManager->GSReady(true);
}

}  // namespace game
