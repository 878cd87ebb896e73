// The map's daily button and its panel (see daily_stage.h).
#include <string>

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/play_state.h"
#include "game/progress/daily_stage.h"
#include "game/progress/player_script.h"
#include "game/progress/stage_catalogue.h"
#include "game/progress/statistics.h"

namespace game {

namespace {
constexpr const char* kBlur = "Blur";
constexpr const char* kInfo = "Info";
}  // namespace

const StageRow* DailyStage::TodayRow() {
  // The player takes its arrays from the game manager on its first frame, which may come after
  // this entry's: until then the game manager's arrays (the same ones) answer.
  const PlayerScript* player = FindPlayer();
  const PlayState& gm = *PlayStateOf(GetWorld());
  const bool playerReady = player && player->_stageMap_0_Clear_Normal;
  const std::vector<int>* clear1 = playerReady ? player->_stageMap_0_Clear_Normal.get() : gm._loaded.stage1Clear.get();
  const std::vector<int>* clear2 = playerReady ? player->_stageMap_1_Clear_Normal.get() : gm._loaded.stage2Clear.get();
  const int stars = playerReady ? player->_starAllCount : gm._loaded.starAllCount;
  return DailyRow(DailyDate(GetWorld()), clear1, clear2, stars >= PlayerScript::kSecondCollectionStars);
}

bool DailyFollowUp(engine::World& world, bool retry) {
  DailyRun& run = DailyRun::Of(world);
  if (run.line.empty()) return false;
  run.line.clear();
  engine::Node* button = world.FindPath("RecordsMenu/DailyButton");
  auto* entry = button ? button->GetComponent<DailyStage>() : nullptr;
  if (retry && entry) {
    entry->MenuOpen();
    entry->StageStart();
  }
  return true;
}

void DailyStage::OnFirstFrame() { GetNode().SetActive(TodayRow() != nullptr); }

void DailyStage::Init() {
  const StageRow* row = TodayRow();
  if (!row) return;
  engine::Node* menu = GetNode().Parent();
  engine::Node* panel = menu ? menu->FindChild(kPanelName) : nullptr;
  if (panel && !_optionObj) BindPanel(panel, menu->FindChild(kBlur), _buttons, [this] { StageStart(); });
  // The same parameters the catalogue stage's own panel copies.
  _eStageCollection = row->collection;
  if (row->collection == DataCollection::EStageCollection::STAGE_2)
    _nowStageNumber_2 = row->stageNumber;
  else
    _nowStageNumber = row->stageNumber;
  _reautationMinNumber = row->reautationMinNumber;
  _gameAllTime = 120.0f;
  _minTime = 10.0f;
  _maxTime = 15.0f;
  _ingredientList = row->ingredients;
  _toppingMin = row->toppingMin;
  _toppingMax = row->toppingMax;
  _feverStage = row->fever;
  _minStageTime = 20.0f;
  _maxStageTime = 70.0f;
  _gimmickGuestStage = row->gimmickGuests;
  _gimmickGuestNumber = row->gimmickGuestNumber;
  _gimmickSkillCount = row->gimmickNumber;
  _gimmickNumber = row->gimmickNumber;
  if (row->gimmick) _gimmickList = *row->gimmick;
  // No tutorial and no advert on the daily stage.
  _tutorialStage = false;
  _tutorialList = DataCollection::ETutorialStage::ONESTAGE;
  _minStageEvaluation = row->minStageEvaluation;
  _maxStageEvaluation = row->maxStageEvaluation;
  _advertismentStage = false;
  _infinityMode = false;
  FillPanelTexts();

  engine::Node* shown = _optionObj.Get();
  if (!shown) return;
  const CivilDate date = DailyDate(GetWorld());
  if (engine::Node* info = shown->FindChild(kInfo))
    if (auto* text = info->GetComponent<engine::Text>()) {
      using engine::Fill, engine::Tr;
      // TRANSLATORS: the daily stage panel's first line: today's date (2027-01-04) and the
      // catalogue stage it plays ("1-7"); 800 units wide.
      std::string words = Fill(Tr("{date}: stage {stage}"), {{"date", FormatDate(date)}, {"stage", StageName(*row)}});
      const PlayStatistics stats = GetWorld().GetServices().settings
                                       ? PlayStatistics::Load(*GetWorld().GetServices().settings)
                                       : PlayStatistics{};
      if (GetWorld().GetServices().settings) {
        const DailyBests bests = DailyBests::Load(*GetWorld().GetServices().settings);
        if (const auto best = bests.Of(DayNumber(date)))
          words += "\n" +
                   // TRANSLATORS: the daily stage panel's line of today's best score.
                   Fill(Tr("Best today: {score}"), {{"score", GroupedNumber(*best)}});
      }
      words += "\n" +
               // TRANSLATORS: the daily stage panel's line of days played in a row.
               Fill(Tr("Streak: {days}"), {{"days", std::to_string(stats.dailyStreak)}});
      text->SetText(words);
    }
}

void DailyStage::MenuOpen() {
  Init();
  if (!_optionObj) return;
  PlayMenuSelect();
  ShowPanel(true);
}

void DailyStage::MenuClose() { ShowPanel(false); }

void DailyStage::StageStart() {
  engine::World& world = GetWorld();
  const StageRow* row = TodayRow();
  if (!row || PlayStateOf(world)->_fadeAction) return;
  StartStage(row->guests);
  DailyRun& run = DailyRun::Of(world);
  run = DailyRun{};
  run.running = true;
  run.date = DailyDate(world);
  run.stage = StageName(*row);
  // The day's guests and orders: the same for every player of that date.
  world.GetRandom().Seed(DailySeed(run.date));
}

}  // namespace game
