/*
 * Settles a stage that has ended and later carries the outcome over to the map. StageUnlock picks
 * one branch (infinity mode, failure, daily stage or map stage), changes the player's lists and
 * wallet and writes through the settings store. The branch also raises _stageClear or
 * _notStageClear, which stay set until OnFixedStep runs with the stage map active, lowers the flag
 * and redraws the map. Only after that, and once the fade is over, does RunResultFollowUp act on a
 * pending Retry or Next. The player is reached through a cached reference that is looked up again
 * when it no longer resolves.
 */
#include "game/flow/stage_manager.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_phase.h"
#include "game/flow/game_manager.h"
#include "game/progress/daily_stage.h"
#include "game/progress/money.h"
#include "game/progress/player_script.h"
#include "game/progress/result_rules.h"
#include "game/progress/stage_catalogue.h"
#include "game/progress/stage_hidden.h"
#include "game/progress/stage_normal.h"
#include "game/progress/statistics.h"
#include "game/shell/all_time_script.h"
#include "game/shell/resource_manager.h"
#include "game/shell/sound_manager.h"

namespace game {

using DataCollection::EStageCollection;

namespace {

constexpr const char* kFailImage = "Images/UI/StageFail";
constexpr const char* kStarSound = "Sound/EffectSound/star";
// Seconds between stars: three stars light at 0, 0.5 and 1.0 s after the sequence starts.
constexpr float kStarInterval = 0.5f;

BUNSTACK_SCENE_LOOKUP(kHiddenPanels, kInStageMap, "Option Canvas/StageOption/Hidden");
BUNSTACK_SCENE_LOOKUP(kScoreModeBadge, kInStageMap, "StageCanvas/Scroll View/List/StageMap_2/Normal/ScoreMode");
BUNSTACK_SCENE_LOOKUP(kResult, kInGame, "Option Canvas/Background/Result");
// A clear lights the result's stars and the celebrations by position.
BUNSTACK_SCENE_LOOKUP(kFirstResultStar, kInGame, "Option Canvas/Background/Result/Star/Star_0", 0);
BUNSTACK_SCENE_LOOKUP(kLastResultStar, kInGame, "Option Canvas/Background/Result/Star/Star_2", 2);
BUNSTACK_SCENE_LOOKUP(kCelebration0, kInGame, "ParticleManager/Celebration_0", 0);
BUNSTACK_SCENE_LOOKUP(kCelebration1, kInGame, "ParticleManager/Celebration_1", 1);
BUNSTACK_SCENE_LOOKUP(kCelebration2, kInGame, "ParticleManager/Celebration_2", 2);

// Only switches children on, never off. A null holder does nothing and a null child is skipped, so
// a scene without these effects still settles.
void SetChildrenActive(engine::Node* holder, int count) {
  if (!holder) return;
  for (int i = 0; i < count; ++i)
    if (engine::Node* child = holder->Child(static_cast<std::size_t>(i))) child->SetActive(true);
}

// Gives 0 for a missing holder or panel as well as for an empty one, so callers can't tell these
// apart.
int ChildCountOf(engine::Node* holder, std::string_view name) {
  engine::Node* child = holder ? holder->FindChild(name) : nullptr;
  return child ? static_cast<int>(child->ChildCount()) : 0;
}

// The player's progress lists of one map collection (CollectionIndex): its clear flags, its star
// counts and how far its map is cleared.
struct CollectionProgress {
  // These are references into PlayerScript, so writes through them change the player's own
  // progress. Keep the struct no longer than the player lives.
  std::shared_ptr<std::vector<int>>& clear;
  std::shared_ptr<std::vector<int>>& stars;
  int& cleared;
  // Must hold before either list is dereferenced; the pointers can be null.
  [[nodiscard]] bool Loaded() const { return clear && stars; }
};

// Any index other than 1 yields the first map's lists, so callers check IsMapCollection before
// they ask.
CollectionProgress ProgressOf(PlayerScript& player, std::size_t collection) {
  if (collection == 1)
    return {player._stageMap_1_Clear_Normal, player._stageMap_1_Clear_Normal_StarCount, player._stageMap_1_Count};
  return {player._stageMap_0_Clear_Normal, player._stageMap_0_Clear_Normal_StarCount, player._stageMap_0_Count};
}

// Does nothing when the canvas, the node or its Text is missing. The star total goes through
// MoneyText too, so both header labels share one number format.
void SetLabel(engine::World& world, std::string_view path, int value) {
  engine::Node* canvas = world.Find(kMapCanvas.Name());
  engine::Node* node = canvas ? canvas->FindPath(path) : nullptr;
  if (auto* text = node ? node->GetComponent<engine::Text>() : nullptr) text->SetText(PlayerScript::MoneyText(value));
}

}  // namespace

void StageManager::OnCreate() {
  Singleton<StageManager>::OnCreate();
  engine::World& world = GetWorld();
  const std::string& scene = world.ActiveSceneName();
  if (scene == "StageMapScene") {
    // All three counts come from the panels under this one option child. Without it they become 0.
    engine::Node* option = world.Find(kOptionCanvas.Name());
    engine::Node* first = option ? option->Child(kStageOptions.Index()) : nullptr;
    _optionObj = first ? first->Ref() : engine::NodeRef();
    _normalStageCount[0] = ChildCountOf(first, kNormalPanels.Name());
    _hiddenStageCount[0] = ChildCountOf(first, kHiddenPanels.Name());
    _normalStageCount[1] = ChildCountOf(first, kSecondPanels.Name());
  } else if (scene == "GameScene") {
    // Enough to play the game scene on its own (started straight from the editor or a test).
    _nowStage[0] = 0;
    _maxGuest = 3;
    _gameAllTimeStage = 60.0f;
    _minTime = 10.0f;
    _maxTime = 15.0f;
    // With a minimum of 1 and a current value of 0, a run that gains nothing settles as a failure
    // (0 < 1); reaching 1 is enough to pass.
    _reautationMinNumber = 1;
    _nowReautation = 0;
    _normalStageCount[0] = 5;
    _hiddenStageCount[0] = 1;
  }
  // Drops any earlier reference first, so that Player() has to search the current world.
  _player = {};
  Player();
}

// Returns the cached player while its reference resolves, otherwise searches by node name. A
// failed search stores an empty reference, so the next call tries again; callers must handle null.
PlayerScript* StageManager::Player() {
  if (PlayerScript* player = _player.Get()) return player;
  engine::Node* node = GetWorld().Find(kMapPlayer.Name());
  PlayerScript* player = node ? node->GetComponent<PlayerScript>() : nullptr;
  _player =
      player ? engine::ComponentRef<PlayerScript>(player, node->LifeToken()) : engine::ComponentRef<PlayerScript>();
  return player;
}

StageState* StageStateOf(engine::World& world) { return StageManager::GetInstance(world); }

// A missing clock reads the same as one that has run out. In Clear that costs a three-star stage
// its single repeat star.
float StageManager::RemainingStageTime() const {
  engine::Node* canvas = GetWorld().Find(kGameUiCanvas.Name());
  engine::Node* clockNode = canvas ? canvas->FindChild(kStageClock.Name()) : nullptr;
  const auto* clock = clockNode ? clockNode->GetComponent<AllTimeScript>() : nullptr;
  return clock ? clock->AllTime() : 0.0f;
}

// The order of the branches matters: infinity mode comes first and so ignores the reputation
// minimum, and the daily stage comes before the map collections so that it can't reach Clear and
// alter the catalogue stage's lists.
void StageManager::StageUnlock() {
  engine::World& world = GetWorld();
  // A stage the player left is never settled, saved or paid.
  if (CurrentStagePhase(world) == StagePhase::Leaving) return;
  PlayerScript* player = Player();
  // One settlement, one write: stars, clears, money and total land together or not at all.
  engine::SettingsStore* store = world.GetServices().settings;
  // Stays empty without a settings store. The outcome is then still applied in memory, but nothing
  // is written.
  std::optional<engine::SettingsStore::Batch> batch;
  if (store) batch.emplace(store->BeginBatch());
  // Constructed before the branches, which pay out money and zero _nowEvaluationScore, and
  // recorded after them inside the same batch.
  StatisticsSettlement statistics(world);
  // Reset up front because the failure branch sets neither value and would otherwise show the
  // stars of the stage before.
  _resultStars = 0;
  _newBest = false;

  bool settled = false;
  if (_infinityMode) {
    settled = true;
    SetChildrenActive(GameManager::GetInstance(world)->ReturnParticleObject(), 3);
    // Read before this run's payout, so the comparison is against the earlier best.
    const int bestScore = store ? SavedProgress::ReadBestScore(*store) : 0;
    if (player) {
      // The run's score is three times stage plus bonus money: 200 and 50 give 750. It has to be
      // worked out before ResetStage below clears the earnings.
      _newBest = IsNewBest(ResultOutcome{
          true, 0, 0, money::Multiply(3, money::Add(player->_stageMoney, player->_bonusMoney)), bestScore});
      player->StageClearMoneyCalculation(3);
    }
    _stageClear = true;
    _nowEvaluationScore = 0;
    PlayerMoneyBackendServerSave();
  } else if (_nowReautation < _reautationMinNumber) {
    // `settled` stays false here, so the full progress isn't written, but the statistics are still
    // recorded and committed.
    _notStageClear = true;
    _nowEvaluationScore = 0;
    if (player) player->StageNotClearMoney();
    ShowFailure();
  } else if (DailyRun::Of(world).running) {
    settled = SettleDailyClear();
  } else if (player && IsMapCollection(_eStageCollection)) {
    // Collections are indexed from 0 here but numbered from 1 in Clear and the save calls, hence
    // the + 1 below.
    const std::size_t c = CollectionIndex(_eStageCollection);
    if (const CollectionProgress lists = ProgressOf(*player, c); lists.Loaded())
      settled = Clear(static_cast<int>(c) + 1, *lists.clear, *lists.stars, _nowStage[c]);
  }

  // Whatever the outcome, nothing of this stage's earnings is left for a later settlement to pay
  // (a clear without a star pays none of them).
  if (player) player->ResetStage();

  if (!batch) return;
  statistics.Record(*store);
  // A settled stage saves the whole progress with it, so this write also mends any earlier one
  // the disk refused.
  if (player && settled) player->WriteProgress(*store);
  // Commits explicitly to learn whether the write succeeded. SaveFinished is told only when no
  // batch remains open on the store, since until then the result isn't final.
  const bool landed = batch->Commit();
  if (player && settled && !store->InBatch()) player->SaveFinished(*store, landed);
}

// Even a rating of 0 counts as a settled clear: no stars light and no money is paid, yet
// _stageClear is raised and the wallet saved.
bool StageManager::SettleDailyClear() {
  engine::World& world = GetWorld();
  StageManager& stage = *this;
  PlayerScript* player = PlayerScript::Find(world);
  const int rating =
      StarRating(stage.GSNowEvaluationScore(), stage.GSMinStageEvaluation(), stage.GSMaxStageEvaluation());
  stage._resultStars = rating;
  stage._newBest = false;
  if (rating > 0) {
    engine::Node* option = world.Find(kOptionCanvas.Name());
    engine::Node* stars = option ? option->FindPath(kResultStars.Below(kOptionCanvas)) : nullptr;
    stage.StartSequence("StartShowStar", stage.StartShowStar(stars ? stars->Ref() : engine::NodeRef(), rating));
    if (player) player->StageClearMoneyCalculation(rating);
  }
  stage._stageClear = true;
  stage.GSNowEvaluationScore(0);
  stage.PlayerMoneyBackendServerSave();
  return true;
}

// Turns the result panel into its failure look by swapping the sprite and hiding the money row.
// _result is stored even if the panel itself is missing.
void StageManager::ShowFailure() {
  engine::World& world = GetWorld();
  engine::Node* option = world.Find(kOptionCanvas.Name());
  _result = option ? option->Ref() : engine::NodeRef();
  engine::Node* result = option ? option->FindPath(kResult.Below(kOptionCanvas)) : nullptr;
  if (!result) return;
  if (auto* image = result->GetComponent<engine::Image>())
    image->SetSprite(ResourceManager::GetInstance(world)->GetSpriteClipForKey(kFailImage, true));
  if (engine::Node* money = result->FindChild(kResultMoney.Name())) money->SetActive(false);
}

bool StageManager::Clear(int currentClearStage, std::vector<int>& playerStageClearN, std::vector<int>& playerStarCount,
                         int nowStage) {
  // Checked before anything changes, so a false return leaves lists, flags and wallet untouched.
  if (nowStage < 0 || static_cast<std::size_t>(nowStage) >= playerStageClearN.size() ||
      static_cast<std::size_t>(nowStage) >= playerStarCount.size())
    return false;
  const auto at = static_cast<std::size_t>(nowStage);
  engine::World& world = GetWorld();
  PlayerScript* player = Player();

  SetChildrenActive(GameManager::GetInstance(world)->ReturnParticleObject(), 3);
  const float timeLeft = RemainingStageTime();
  engine::Node* option = world.Find(kOptionCanvas.Name());
  engine::Node* stars = option ? option->FindPath(kResultStars.Below(kOptionCanvas)) : nullptr;

  const int score = _nowEvaluationScore;
  // An uncleared stage counts as best 0, whatever its star entry holds.
  const int best = playerStageClearN[at] == 0 ? 0 : playerStarCount[at];
  int rating = StarRating(score, _minStageEvaluation, _maxStageEvaluation);
  // A stage already at three stars gives its single star only for beating the clock.
  if (best == 3 && rating == 1 && !(timeLeft > 0.0f)) rating = 0;

  // Taken after the clock rule: best 3, rating 1 and no time left gives 0 here, so no star lights
  // and nothing is paid, though the stage still counts as cleared.
  _resultStars = rating;
  _newBest = IsNewBest(ResultOutcome{false, rating, best, 0, 0});
  if (rating > 0) {
    StartSequence("StartShowStar", StartShowStar(stars ? stars->Ref() : engine::NodeRef(), rating));
    if (player) player->StageClearMoneyCalculation(rating);
  }
  // Only improvements count. With best 1 and rating 3, the total grows by 2 and the stage's entry
  // goes from 1 to 3; a rating of 1 or less would change neither.
  if (best >= 0 && best <= 2) {
    if (rating > best) {
      _stageStarCount = rating;
      if (player) player->_starAllCount += rating - best;
    }
    if (playerStarCount[at] < _stageStarCount) {
      playerStarCount[at] = _stageStarCount;
      StageStarCountBackendServerSave(currentClearStage, playerStarCount);
    }
  }
  // The flag is set even for a clear without stars, and a repeat clear skips the list write.
  if (playerStageClearN[at] == 0) {
    playerStageClearN[at] = 1;
    StageClearBackendServerSave(currentClearStage, playerStageClearN);
  }
  _stageClear = true;
  _nowEvaluationScore = 0;
  PlayerMoneyBackendServerSave();
  return true;
}

// Runs across many frames, so it takes a NodeRef and resolves it again for each star; a node that
// has gone is skipped while the sound and the wait go on.
engine::Sequence StageManager::StartShowStar(engine::NodeRef obj, int number) {
  for (int i = 0; i < number; ++i) {
    if (engine::Node* holder = obj.Get())
      if (engine::Node* star = holder->Child(static_cast<std::size_t>(i))) star->SetActive(true);
    SoundManager::GetInstance(GetWorld())->PlayEffectSound(kStarSound);
    co_await engine::Wait{kStarInterval};
  }
  co_await engine::NextFrame{};
}

// severalStages is the collection number counted from 1. Called from Clear, the write joins the
// batch StageUnlock holds open.
void StageManager::StageStarCountBackendServerSave(int severalStages,
                                                   const std::vector<int>& playerStageMapClearNormalStarCount) {
  if (engine::SettingsStore* store = GetWorld().GetServices().settings)
    SavedProgress::WriteStageStarList(*store, severalStages, playerStageMapClearNormalStarCount);
}

void StageManager::StageClearBackendServerSave(int severalStages, const std::vector<int>& playerStageMapClearNormal) {
  if (engine::SettingsStore* store = GetWorld().GetServices().settings)
    SavedProgress::WriteStageClearList(*store, severalStages, playerStageMapClearNormal);
}

void StageManager::PlayerMoneyBackendServerSave() {
  engine::SettingsStore* store = GetWorld().GetServices().settings;
  PlayerScript* player = Player();
  if (store && player) SavedProgress::WriteMoneyAndStars(*store, player->_myMoney, player->_starAllCount);
}

// The first list's reference stands for both, as they are always looked up together. If it wasn't
// found, the next call searches again.
void StageManager::FindStageMapObj() {
  if (_stageLists[0]) return;
  engine::Node* canvas = GetWorld().Find(kMapCanvas.Name());
  const std::array<std::string_view, kStageCollectionCount> paths{kStageList0.Below(kMapCanvas),
                                                                  kStageList1.Below(kMapCanvas)};
  for (std::size_t c = 0; c < kStageCollectionCount; ++c) {
    engine::Node* list = canvas ? canvas->FindPath(paths[c]) : nullptr;
    _stageLists[c] = list ? list->Ref() : engine::NodeRef();
  }
}

void StageManager::RefreshMapHeader(PlayerScript& player) {
  player.PlayerTruckInit(player._playerTruckSkin);
  SetLabel(GetWorld(), kMapMoneyLabel.Below(kMapCanvas), player._myMoney);
  SetLabel(GetWorld(), kMapStarsLabel.Below(kMapCanvas), player._starAllCount);
}

// Outcomes wait here until the stage map is the active scene. Each flag is lowered before the
// work, so one outcome is applied once.
void StageManager::OnFixedStep() {
  if (GameManager::GetInstance(GetWorld())->_scene != DataCollection::EChangeScene::STAGEMAP) return;
  if (_stageClear) {
    _stageClear = false;
    FindStageMapObj();
    engine::Node* list0 = _stageLists[0].Get();
    engine::Node* list1 = _stageLists[1].Get();
    // The daily stage plays a catalogue stage's parameters but never clears that stage: its
    // settlement recorded only the daily's own results, so the map only redraws.
    const bool dailyCleared = DailyRun::Of(GetWorld()).IsTheDaily();
    if (PlayerScript* player = Player()) {
      if (!dailyCleared && IsMapCollection(_eStageCollection)) {
        const std::size_t c = CollectionIndex(_eStageCollection);
        if (const CollectionProgress lists = ProgressOf(*player, c); lists.Loaded()) {
          engine::Node* list = _stageLists[c].Get();
          const int played = _nowStage[c];
          engine::Node* entry = list ? list->Child(static_cast<std::size_t>(played)) : nullptr;
          player->StageClear(static_cast<int>(c) + 1, entry, list, played, *lists.clear, *lists.stars, lists.cleared);
        }
      }
      // Runs after StageClear, which is handed the lists and the cleared count by this point, so
      // the redraw shows the new progress.
      player->StageUpdate(list0, list1);
      RefreshMapHeader(*player);
    }
    // Clear compares this member with the stored stars even when the rating brought no
    // improvement. A 3 left over here would turn the next stage's best of 1, rated 1 again, into
    // 3.
    _stageStarCount = 0;
  } else if (_notStageClear) {
    _notStageClear = false;
    FindStageMapObj();
    engine::Node* list0 = _stageLists[0].Get();
    engine::Node* list1 = _stageLists[1].Get();
    if (PlayerScript* player = Player()) {
      if (IsMapCollection(_eStageCollection))
        player->NotStageClear(_stageLists[CollectionIndex(_eStageCollection)].Get());
      player->StageUpdate(list0, list1);
      RefreshMapHeader(*player);
    }
  }
  // Placed after the outcome above, so a Next finds the map already updated.
  if (_resultFollowUp != EResultFollowUp::NONE && !GameManager::GetInstance(GetWorld())->_fadeAction)
    RunResultFollowUp();
}

void StageManager::RunResultFollowUp() {
  const EResultFollowUp followUp = _resultFollowUp;
  // Cleared before any early return, so a request that can't be met is dropped and not retried
  // every step.
  _resultFollowUp = EResultFollowUp::NONE;
  engine::World& world = GetWorld();
  if (DailyFollowUp(world, followUp == EResultFollowUp::RETRY)) return;
  if (_eStageCollection == EStageCollection::SROCEMODE) {
    // The score mode has no next stage; Retry starts it again straight from its badge.
    engine::Node* badge = world.Find(kScoreModeBadge.Name());
    auto* entry = badge ? badge->GetComponent<StageHidden>() : nullptr;
    if (entry && followUp == EResultFollowUp::RETRY) entry->StageStart();
    return;
  }
  FindStageMapObj();
  const std::size_t c = CollectionIndex(_eStageCollection);
  engine::Node* list = _stageLists[c].Get();
  const int played = _nowStage[c];
  // Next after the last stage stops at the range check: with 5 stages, played 4 gives 5, and the
  // player simply stays on the map.
  const int at = followUp == EResultFollowUp::NEXT ? played + 1 : played;
  if (!list || at < 0 || at >= StageCountOf(_eStageCollection)) return;
  engine::Node* node = list->Child(static_cast<std::size_t>(at));
  auto* entry = node ? node->GetComponent<StageNormal>() : nullptr;
  if (!entry) return;
  // Next stops at the opened menu, while Retry opens it and then starts the stage at once.
  entry->MenuOpen();
  if (followUp == EResultFollowUp::RETRY) entry->StageStart();
}

}  // namespace game
