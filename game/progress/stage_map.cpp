#include "game/progress/stage_map.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/clock_text.h"
#include "game/core/ingredient_table.h"
#include "game/core/play_state.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_phase.h"
#include "game/core/stage_state.h"
#include "game/progress/daily_stage.h"
#include "game/progress/player_script.h"
#include "game/progress/statistics.h"
#include "game/shell/fade_in_out_manager.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

// Panel i of a collection belongs to its stage i + 1; every panel holds its open and close
// buttons, reputation and time texts first, and may carry a relaxed-mode mark.
#define BUNSTACK_PANEL(name, panel, ...) \
  BUNSTACK_SCENE_LOOKUP(name, kInStageMap, "Option Canvas/StageOption/" panel __VA_OPT__(, ) __VA_ARGS__)
BUNSTACK_PANEL(kFirstPanel, "Normal/Panel_1", 0);
BUNSTACK_PANEL(kPanelOpen, "Normal/Panel_1/OpenButton", 0);
BUNSTACK_PANEL(kPanelClose, "Normal/Panel_1/CloseButton", 1);
BUNSTACK_PANEL(kPanelReputation, "Normal/Panel_1/ReautationText", 2);
BUNSTACK_PANEL(kPanelTime, "Normal/Panel_1/TimeText", 3);
BUNSTACK_PANEL(kPanelRelaxed, "Normal/Panel_1/RelaxedMark");
// The stage's toppings as pictures (one slot each, in catalogue order), and its fever and tricks.
BUNSTACK_PANEL(kPanelToppings, "Normal/Panel_1/Toppings");
BUNSTACK_PANEL(kPanelTricks, "Normal/Panel_1/Tricks");
BUNSTACK_PANEL(kPanelTitle, "Normal/Panel_1/Title");
BUNSTACK_PANEL(kSecondPanelToppings, "Normal_Stage2/Panel_12/Toppings");
BUNSTACK_PANEL(kLastPanel, "Normal/Panel_15", 14);
BUNSTACK_PANEL(kLastPanelTime, "Normal/Panel_15/TimeText", 3);
BUNSTACK_PANEL(kSecondFirstPanel, "Normal_Stage2/Panel_1", 0);
BUNSTACK_PANEL(kSecondLastPanel, "Normal_Stage2/Panel_12", 11);
BUNSTACK_PANEL(kSecondLastPanelTime, "Normal_Stage2/Panel_12/TimeText", 3);
BUNSTACK_PANEL(kSecondLastPanelRelaxed, "Normal_Stage2/Panel_12/RelaxedMark");
BUNSTACK_PANEL(kHiddenPanel, "Hidden/Panel_1", 0);
BUNSTACK_PANEL(kScorePanelOpen, "ScoreStage/Panel_1/OpenButton", 0);
BUNSTACK_PANEL(kScorePanelClose, "ScoreStage/Panel_1/CloseButton", 1);
BUNSTACK_PANEL(kScorePanelReputation, "ScoreStage/Panel_1/ReautationText", 2);
BUNSTACK_PANEL(kScorePanelTime, "ScoreStage/Panel_1/TimeText", 3);
BUNSTACK_PANEL(kScorePanelRelaxed, "ScoreStage/Panel_1/RelaxedMark");
#undef BUNSTACK_PANEL

constexpr const char* kMenuSelectSound = "Sound/EffectSound/menu_select";
// Reference units between the middles of two topping pictures.
constexpr float kToppingPitch = 92.0f;

template <class T>
engine::ComponentRef<T> RefTo(engine::Node* node) {
  // Pairs the component with its node's life token. A null node or a missing component gives an
  // empty reference, so callers can pass FindChild results unchecked.
  T* component = node ? node->GetComponent<T>() : nullptr;
  if (!component) return {};
  return engine::ComponentRef<T>(component, node->LifeToken());
}

}  // namespace

// Whole hours are dropped: 3700 s is 61.67 minutes, fmod leaves 1.67 and the cast gives 1.
int StageMap::GetMinute(float time) { return static_cast<int>(std::fmod(time / 60.0f, 60.0f)); }

int StageMap::GetSecond(float time) { return static_cast<int>(std::fmod(time, 60.0f)); }

std::string StageMap::ReautationText(int reautationMinNumber) { return "x " + std::to_string(reautationMinNumber); }

std::string StageMap::TimeText(float gameAllTime) { return ClockText(gameAllTime); }

std::string StageMap::TricksText(bool fever, bool tricks, DataCollection::EGimmick gimmick) {
  using G = DataCollection::EGimmick;
  std::string words;
  if (tricks) {
    const bool swap = gimmick == G::POSRESET || gimmick == G::POSRESET_LID || gimmick == G::POSRESET_SELECT ||
                      gimmick == G::POSRESET_LID_SELECT || gimmick == G::RANDOM;
    const bool lid =
        gimmick == G::LID || gimmick == G::POSRESET_LID || gimmick == G::POSRESET_LID_SELECT || gimmick == G::RANDOM;
    const bool decoy = gimmick == G::SELECTTEXT || gimmick == G::POSRESET_SELECT || gimmick == G::POSRESET_LID_SELECT ||
                       gimmick == G::RANDOM;
    // The names of the tricks, listed in "Tricks: {tricks}".
    const std::string names[] = {
        // TRANSLATORS: a trick a guest plays: the barrels swap places (in "Tricks: {tricks}").
        engine::Tr("swap"),
        // TRANSLATORS: a trick a guest plays: a lid over a barrel (in "Tricks: {tricks}").
        engine::Tr("lid"),
        // TRANSLATORS: a trick a guest plays: a decoy button (in "Tricks: {tricks}").
        engine::Tr("decoy"),
    };
    for (const auto& [on, name] : {std::pair{swap, names[0]}, std::pair{lid, names[1]}, std::pair{decoy, names[2]}})
      if (on) words += (words.empty() ? "" : ", ") + name;
    if (!words.empty())
      // TRANSLATORS: the stage panel's line of the tricks its guests play, {tricks} e.g. "swap, lid"
      // (one line, 800 units wide, with "FEVER!  ·  " before it on a fever stage).
      words = engine::Fill(engine::Tr("Tricks: {tricks}"), {{"tricks", words}});
  }
  if (!fever) return words;
  // TRANSLATORS: the stage panel's mark of a fever stage (the same word as the fever banner).
  const std::string feverWord = engine::Tr("FEVER!");
  return words.empty() ? feverWord : feverWord + "  \u00B7  " + words;
}

void StageMap::FillPanelContents() {
  engine::Node* panel = _optionObj.Get();
  if (panel == nullptr) return;
  if (engine::Node* row = panel->FindChild(kPanelToppings.Name())) {
    const std::size_t shown = std::min(_ingredientList.size(), row->ChildCount());
    for (std::size_t i = 0; i < row->ChildCount(); ++i) {
      engine::Node* slot = row->Child(i);
      auto* picture = slot->GetComponent<engine::Image>();
      const int number = i < shown ? static_cast<int>(_ingredientList[i]) : -1;
      const bool topping = picture != nullptr && IsTopping(number);
      if (topping)
        picture->SetSprite("Images/Icons/" +
                           std::string(Ingredient(static_cast<DataCollection::EIngredientNumber>(number)).name));
      slot->SetActive(topping);
      // The pictures stand centred in the row, however many there are.
      const float middle = 0.5f * (static_cast<float>(shown) - 1.0f);
      if (auto* rect = slot->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({kToppingPitch * (static_cast<float>(i) - middle), rect->AnchoredPosition().y});
    }
  }
  if (engine::Node* title = _stageName.empty() ? nullptr : panel->FindChild(kPanelTitle.Name()))
    if (auto* text = title->GetComponent<engine::Text>())
      // TRANSLATORS: a stage panel's title; {stage} is collection and number, "1-7" (bold).
      text->SetText(engine::Fill(engine::Tr("Stage {stage}"), {{"stage", _stageName}}));
  if (engine::Node* marks = panel->FindChild(kPanelTricks.Name()))
    if (auto* text = marks->GetComponent<engine::Text>())
      text->SetText(TricksText(_feverStage, _gimmickGuestStage, _gimmickList));
}

PlayerScript* StageMap::FindPlayer() {
  // A player that is not found is not remembered, so the next call searches again.
  if (!_player) {
    if (PlayerScript* player = PlayerScript::Find(GetWorld()))
      _player = engine::ComponentRef<PlayerScript>(player, player->GetNode().LifeToken());
  }
  return _player.Get();
}

engine::Node* StageMap::OptionsRoot() {
  StageState* stageManager = StageStateOf(GetWorld());
  if (engine::Node* root = stageManager->_optionObj.Get()) return root;
  // The stage manager was first made outside the map scene: take the root from the scene.
  engine::Node* canvas = GetWorld().Find(kOptionCanvas.Name());
  engine::Node* root = canvas ? canvas->Child(kStageOptions.Index()) : nullptr;
  if (root) stageManager->_optionObj = root->Ref();
  return root;
}

void StageMap::BindPanel(engine::Node* panel, engine::Node* blur,
                         std::vector<engine::ComponentRef<engine::Button>>& buttons, std::function<void()> onOpen) {
  // Returning before _optionObj is set leaves the entry unbound, so InitOnce runs the defaults and
  // Init again at the next opening.
  if (!panel) return;
  _optionObj = panel->Ref();
  if (blur) _blurObj = blur->Ref();
  // Open must stay at index 0 and close at index 1, since the listeners below are attached by
  // position. Each call adds listeners, so a panel should be bound only once.
  buttons = {RefTo<engine::Button>(panel->FindChild(kPanelOpen.Name())),
             RefTo<engine::Button>(panel->FindChild(kPanelClose.Name()))};
  _reautationText = RefTo<engine::Text>(panel->FindChild(kPanelReputation.Name()));
  _timeText = RefTo<engine::Text>(panel->FindChild(kPanelTime.Name()));
  // The panel lives and dies with this entry's scene, so the listeners never outlive it.
  if (engine::Button* open = buttons[0].Get()) open->AddListener(std::move(onOpen));
  if (engine::Button* close = buttons[1].Get()) close->AddListener([this] { MenuClose(); });
}

void StageMap::ShowPanel(bool shown) {
  if (engine::Node* blur = _blurObj.Get()) blur->SetActive(shown);
  engine::Node* panel = _optionObj.Get();
  if (!panel) return;
  if (engine::Node* mark = panel->FindChild(kPanelRelaxed.Name()))
    mark->SetActive(shown && PlayStateOf(GetWorld())->_relaxedMode);
  if (shown) FillPanelContents();
  panel->SetActive(shown);
}

void StageMap::FillPanelTexts() {
  if (engine::Text* text = _reautationText.Get()) text->SetText(ReautationText(_reautationMinNumber));
  if (engine::Text* text = _timeText.Get()) text->SetText(TimeText(_gameAllTime));
}

void StageMap::InitOnce() {
  // The defaults are set before Init so that any value Init assigns wins over them.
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
  PlayState* gameManager = PlayStateOf(world);
  if (gameManager->_fadeAction) return;  // a second press during the fade starts nothing
  gameManager->_fadeAction = true;
  FadeInOutManager::GetInstance(world)->FadeOutStart();
  StageTally::Begin(world);
  DailyRun::Of(world) = DailyRun{};

  using DataCollection::EStageCollection;
  StageState& stage = *StageStateOf(world);
  stage._maxGuest = guestNumber;
  stage.GSEStageCollection(_eStageCollection);
  if (_eStageCollection == EStageCollection::STAGE_2) stage._nowStage[1] = _nowStageNumber_2;
  if (_eStageCollection == EStageCollection::STAGE_1) stage._nowStage[0] = _nowStageNumber;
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

  BeginStage(world);
}

}  // namespace game
