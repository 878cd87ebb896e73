/*
 * Sets up the score mode's entry on the stage map by building on the hidden stage's menu and start
 * code. Init binds the panel and assigns fixed stage parameters where a normal entry would read a
 * catalogue row, and OnFirstFrame writes the kept best score into its label.
 */
#include "game/progress/score_mode.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/core/shared_lookups.h"

namespace game {

namespace {
BUNSTACK_SCENE_LOOKUP(kScorePanels, kInStageMap, "Option Canvas/StageOption/ScoreStage");
// The score panel is the holder's first child; the scene names its best-score text.
BUNSTACK_SCENE_LOOKUP(kScorePanel, kInStageMap, "Option Canvas/StageOption/ScoreStage/Panel_1", 0);
BUNSTACK_SCENE_LOOKUP(kScoreBest, kInStageMap, "Option Canvas/StageOption/ScoreStage/Panel_1/BestScoreText");
}  // namespace

using DataCollection::EIngredientNumber;

const std::array<std::array<EIngredientNumber, 6>, 5>& ScoreMode::IngredientSets() {
  using E = EIngredientNumber;
  // Built on the first call and shared afterwards, so the returned reference stays valid.
  static const std::array<std::array<E, 6>, 5> sets = {{
      {E::LETTUCE, E::PATTY, E::BBQ_SAUCE, E::EGG, E::BACON, E::TOMATO},
      {E::PATTY, E::LETTUCE, E::ONION, E::CHEESE, E::EGG, E::TOMATO},
      {E::TOMATO, E::BBQ_SAUCE, E::BACON, E::EGG, E::PATTY, E::LETTUCE},
      {E::TOMATO, E::BBQ_SAUCE, E::PATTY, E::BACON, E::CHEESE, E::EGG},
      {E::LETTUCE, E::CHEESE, E::BACON, E::ONION, E::PATTY, E::CUCUMBERPNG},
  }};
  return sets;
}

void ScoreMode::OnFirstFrame() {
  engine::World& world = GetWorld();
  // A label that is already bound is kept. Otherwise a slash in the string decides between walking
  // a path and searching for a bare name.
  if (!_bestScoreT && !_bestScoreTPath.empty()) {
    engine::Node* node =
        _bestScoreTPath.find('/') != std::string::npos ? world.FindPath(_bestScoreTPath) : world.Find(_bestScoreTPath);
    if (engine::Text* text = node ? node->GetComponent<engine::Text>() : nullptr)
      _bestScoreT = engine::ComponentRef<engine::Text>(text, node->LifeToken());
  }
  const engine::SettingsStore* store = world.GetServices().settings;
  // Without a settings store the label reads 0.
  const int best = store ? SavedProgress::ReadBestScore(*store) : 0;
  if (engine::Text* text = _bestScoreT.Get()) text->SetText(std::to_string(best));
}

void ScoreMode::MenuOpen() {
  FindPlayer();
  StageHidden::MenuOpen();
}

void ScoreMode::Init() {
  engine::Node* root = OptionsRoot();
  engine::Node* blur = root ? root->FindChild(kPanelsBlur.Name()) : nullptr;
  engine::Node* stage = root ? root->FindChild(kScorePanels.Name()) : nullptr;

  _guestNumber = kGuests;
  _nowStageNumber_2 = 0;
  _eStageCollection = DataCollection::EStageCollection::SROCEMODE;
  // The qualified call goes straight to StageHidden's StageStart, so an override in a derived
  // class would not be reached from this button. The handler also holds `this` and must not run
  // after the component is gone.
  BindPanel(stage ? stage->Child(kScorePanel.Index()) : nullptr, blur, _button, [this] { StageHidden::StageStart(); });

  _reautationMinNumber = 3;
  _gameAllTime = 120.0f;
  _minTime = 10.0f;
  _maxTime = 15.0f;
  // The guest number, the reputation minimum and the times are set by now; the ingredients and the
  // values below are not, so a panel text that needs one of them requires a later call.
  FillPanelTexts();

  // The draw indexes the array directly, so its bounds must change together with the number of
  // sets.
  const auto& set = IngredientSets()[static_cast<std::size_t>(GetWorld().GetRandom().Range(0, 5))];
  _ingredientList.assign(set.begin(), set.end());

  _toppingMin = 17;
  _toppingMax = 19;
  _feverStage = true;
  _gimmickGuestStage = true;
  _minStageTime = 20.0f;
  _maxStageTime = 70.0f;
  _gimmickGuestNumber = 50;
  _gimmickSkillCount = 1;
  _gimmickNumber = 1;
  _gimmickList = DataCollection::EGimmick::RANDOM;
  _infinityMode = true;
}

}  // namespace game
