/*
 * Turns a catalogue row into a playable stage entry: it fills the inherited stage fields, wires
 * the panel's buttons, lights the best-result stars and answers taps on a locked entry.
 * InitFromRow has to run before the other steps mean anything, because the star display reads the
 * collection and stage number it stores and StageStart passes on its guest count. The collection
 * picks one of two stage numbers and one of two pairs of player lists, so those choices must stay
 * in step across the methods.
 */
#include "game/progress/stage_normal.h"

#include <string>

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/shared_lookups.h"
#include "game/progress/daily_stage.h"
#include "game/progress/player_script.h"
#include "game/progress/stage_catalogue.h"
#include "game/shell/answer_notice.h"

namespace game {

namespace {
BUNSTACK_SCENE_LOOKUP(kMapNotice, kInStageMap, "StageCanvas/Notice");
// A panel's best-result stars, lit by position.
BUNSTACK_SCENE_LOOKUP(kPanelBestStars, kInStageMap, "Option Canvas/StageOption/Normal/Panel_1/StarSlots/Best");
BUNSTACK_SCENE_LOOKUP(kPanelBestStar2, kInStageMap, "Option Canvas/StageOption/Normal/Panel_1/StarSlots/Best/Star_2",
                      2);
BUNSTACK_SCENE_LOOKUP(kSecondPanelBestStar2, kInStageMap,
                      "Option Canvas/StageOption/Normal_Stage2/Panel_12/StarSlots/Best/Star_2", 2);
BUNSTACK_SCENE_LOOKUP(kFirstNormalPanel, kInStageMap, "Option Canvas/StageOption/Normal/Panel_1");
}  // namespace

void StageNormal::MenuOpen() {
  // Comes first because ShowBestStars reads the collection and stage number set during
  // initialisation. The stars are set before the panel is shown.
  InitOnce();
  PlayMenuSelect();
  ShowBestStars();
  ShowPanel(true);
}

void StageNormal::ShowBestStars() {
  engine::Node* panel = _optionObj.Get();
  // The path is taken relative to the first panel, so the same lookup works inside whichever panel
  // this entry is bound to.
  engine::Node* best = panel ? panel->FindPath(kPanelBestStars.Below(kFirstNormalPanel)) : nullptr;
  if (!best) return;
  const PlayerScript* player = FindPlayer();
  const bool second = _eStageCollection == DataCollection::EStageCollection::STAGE_2;
  const int at = second ? _nowStageNumber_2 : _nowStageNumber;
  // Stays 0, which turns every star off, when there is no player, a list is absent or too short,
  // or the stage is not marked cleared with a 1.
  int stars = 0;
  if (player) {
    const auto& clear = second ? player->_stageMap_1_Clear_Normal : player->_stageMap_0_Clear_Normal;
    const auto& list = second ? player->_stageMap_1_Clear_Normal_StarCount : player->_stageMap_0_Clear_Normal_StarCount;
    // A negative stage number becomes a huge index here and fails the size checks below.
    const auto i = static_cast<std::size_t>(at);
    if (clear && list && i < clear->size() && i < list->size() && (*clear)[i] == 1) stars = (*list)[i];
  }
  // With 2 stars, children 0 and 1 light up and the rest go dark, so stars from an earlier opening
  // are also cleared.
  for (std::size_t i = 0; i < best->ChildCount(); ++i) best->Child(i)->SetActive(static_cast<int>(i) < stars);
}

// The wobble and sound play even when the map has no notice. The row's stage index counts from 0
// and the text from 1, so an index of 4 reads as stage 5.
void StageNormal::LockedAnswer(const StageRow& row) {
  engine::World& world = GetWorld();
  StopAllSequences();
  StartSequence("StageNormal.Wobble", AnswerNotice::Wobble(GetNode().Ref()));
  AnswerNotice::PlayNo(world);
  engine::Node* notice = world.FindPath(kMapNotice.path);
  auto* answer = notice ? notice->GetComponent<AnswerNotice>() : nullptr;
  // Stage buttons carry their number within the collection, so that is the number named.
  if (answer && row.opensWhenCleared)
    answer->Show(engine::Fill(
        // TRANSLATORS: the map's answer when a locked stage is tapped; {stage} is a number within
        // the same collection. One line, about 900 units wide.
        engine::Tr("Clear stage {stage} first"), {{"stage", std::to_string(*row.opensWhenCleared + 1)}}));
}

void StageNormal::MenuClose() { ShowPanel(false); }

void StageNormal::StageStart() { StartStage(_guestNumber); }

void StageNormal::InitFromRow(const StageRow& row) {
  using DataCollection::EStageCollection;
  engine::Node* root = OptionsRoot();
  engine::Node* blur = root ? root->FindChild(kPanelsBlur.Name()) : nullptr;
  engine::Node* panels =
      root ? root->FindChild(row.collection == EStageCollection::STAGE_2 ? kSecondPanels.Name() : kNormalPanels.Name())
           : nullptr;

  _eStageCollection = row.collection;
  // Only the number of the row's own collection is written; the other keeps its value, so readers
  // must check the collection first.
  if (row.collection == EStageCollection::STAGE_2)
    _nowStageNumber_2 = row.stageNumber;
  else
    _nowStageNumber = row.stageNumber;
  _guestNumber = row.guests;
  _stageName = StageName(row);

  // The stage number doubles as the panel's child index. The callback holds this entry and reads
  // the guest count when pressed, not when bound.
  BindPanel(panels ? panels->Child(static_cast<std::size_t>(row.stageNumber)) : nullptr, blur, _button,
            [this] { StageStart(); });

  _reautationMinNumber = row.reautationMinNumber;
  _gameAllTime = 120.0f;
  _minTime = 10.0f;
  _maxTime = 15.0f;
  FillPanelTexts();

  _ingredientList = row.ingredients;
  _toppingMin = row.toppingMin;
  _toppingMax = row.toppingMax;
  _feverStage = row.fever;
  _minStageTime = 20.0f;
  _maxStageTime = 70.0f;
  _gimmickGuestStage = row.gimmickGuests;
  _gimmickGuestNumber = row.gimmickGuestNumber;
  _gimmickSkillCount = row.gimmickNumber;
  _gimmickNumber = row.gimmickNumber;
  // A row without a gimmick leaves the list as it was.
  if (row.gimmick) _gimmickList = *row.gimmick;
  _tutorialStage = row.tutorial;
  _tutorialList = DataCollection::ETutorialStage::ONESTAGE;
  _minStageEvaluation = row.minStageEvaluation;
  _maxStageEvaluation = row.maxStageEvaluation;
  _advertismentStage = row.advertisement;
}

// An entry with no unlock rule is open even without a player; one with a rule stays locked until a
// player exists to check against.
bool StageNormal::Unlocked(const StageRow& row) {
  if (!row.opensWhenCleared) return true;
  PlayerScript* player = FindPlayer();
  if (!player) return false;
  const auto& list = row.collection == DataCollection::EStageCollection::STAGE_2 ? player->_stageMap_1_Clear_Normal
                                                                                 : player->_stageMap_0_Clear_Normal;
  return StageOpens(row, list.get());
}

}  // namespace game
