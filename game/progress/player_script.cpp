#include "game/progress/player_script.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "game/core/play_state.h"
#include "game/core/saved_progress.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_state.h"
#include "game/progress/money.h"
#include "game/progress/result_breakdown.h"
#include "game/progress/stage_catalogue.h"
#include "game/shell/kept_settings.h"
#include "game/shell/progress_notice.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

// Entry i of a stage list is stage i + 1; each entry holds a clear button, a pin and three stars.
#define BUNSTACK_STAGE_ENTRY(name, entry, ...) \
  BUNSTACK_SCENE_LOOKUP(name, kInStageMap, "StageCanvas/Scroll View/List/" entry __VA_OPT__(, ) __VA_ARGS__)
BUNSTACK_STAGE_ENTRY(kFirstEntry, "StageMap_0/Normal/StageN1", 0);
BUNSTACK_STAGE_ENTRY(kEntryStars, "StageMap_0/Normal/StageN1/Clear");
// The locked base under the clear button; its padlock reaches past the button's circle.
BUNSTACK_STAGE_ENTRY(kEntryLock, "StageMap_0/Normal/StageN1/Base/Lock");
BUNSTACK_STAGE_ENTRY(kEntryStar0, "StageMap_0/Normal/StageN1/Clear/Star_0", 0);
BUNSTACK_STAGE_ENTRY(kEntryStar1, "StageMap_0/Normal/StageN1/Clear/Star_1", 1);
BUNSTACK_STAGE_ENTRY(kEntryStar2, "StageMap_0/Normal/StageN1/Clear/Star_2", 2);
BUNSTACK_STAGE_ENTRY(kTenthEntry, "StageMap_0/Normal/StageN10", 9);
BUNSTACK_STAGE_ENTRY(kLastEntry, "StageMap_0/Normal/StageN15", 14);
BUNSTACK_STAGE_ENTRY(kLastEntryButton, "StageMap_0/Normal/StageN15/ButtonClear");
BUNSTACK_STAGE_ENTRY(kLastEntryPin, "StageMap_0/Normal/StageN15/Pin");
BUNSTACK_STAGE_ENTRY(kLastEntryStar2, "StageMap_0/Normal/StageN15/Clear/Star_2", 2);
BUNSTACK_STAGE_ENTRY(kSecondFirstEntry, "StageMap_1/Normal/StageN2_1", 0);
BUNSTACK_STAGE_ENTRY(kSecondEntryButton, "StageMap_1/Normal/StageN2_1/ButtonClear");
BUNSTACK_STAGE_ENTRY(kSecondEntryPin, "StageMap_1/Normal/StageN2_1/Pin");
BUNSTACK_STAGE_ENTRY(kSecondEntryStar2, "StageMap_1/Normal/StageN2_1/Clear/Star_2", 2);
BUNSTACK_STAGE_ENTRY(kSecondLastEntry, "StageMap_1/Normal/StageN2_12", 11);
// The second and third pages: locked until enough stars, then their picture and entries show.
BUNSTACK_STAGE_ENTRY(kSecondPage, "StageMap_1");
BUNSTACK_STAGE_ENTRY(kSecondPageImage, "StageMap_1/Image");
BUNSTACK_STAGE_ENTRY(kSecondPageLock, "StageMap_1/Unlock");
BUNSTACK_STAGE_ENTRY(kSecondPageProgress, "StageMap_1/Unlock/Progress/Text");
BUNSTACK_STAGE_ENTRY(kThirdPage, "StageMap_2");
BUNSTACK_STAGE_ENTRY(kThirdPageImage, "StageMap_2/Image");
BUNSTACK_STAGE_ENTRY(kThirdPageEntries, "StageMap_2/Normal");
BUNSTACK_STAGE_ENTRY(kThirdPageLock, "StageMap_2/Unlock");
BUNSTACK_STAGE_ENTRY(kThirdPageProgress, "StageMap_2/Unlock/Progress/Text");
#undef BUNSTACK_STAGE_ENTRY
BUNSTACK_SCENE_LOOKUP(kMapTruck, kInStageMap, "PlayerTruck");
BUNSTACK_SCENE_LOOKUP(kStageMoneyLabel, kInGame, "UI Canvas/PlayerMoney/Text");
BUNSTACK_SCENE_LOOKUP(kResultBreakdown, kInGame, "Option Canvas/Background/Result/Breakdown");
// The fever bonus label is the holder's first child.
BUNSTACK_SCENE_LOOKUP(kBonusLabel, kInGame, "UI Canvas/PlayerBonusMoney/Text", 0);

// Reads a shared list leniently: a missing array or index is 0.
int At(const std::shared_ptr<std::vector<int>>& list, int i) {
  if (!list || i < 0 || i >= static_cast<int>(list->size())) return 0;
  return (*list)[static_cast<std::size_t>(i)];
}

// The negative check comes before the cast, since -1 as a size_t would be a huge index. A null
// parent gives null, so calls can be chained without checks in between.
engine::Node* ChildAt(engine::Node* parent, int i) {
  return parent && i >= 0 ? parent->Child(static_cast<std::size_t>(i)) : nullptr;
}

// A null entry or an absent child is ignored, which lets callers pass the result of ChildAt
// straight in.
void ShowChild(engine::Node* entry, std::string_view name, bool shown = true) {
  if (engine::Node* child = entry ? entry->FindChild(name) : nullptr) child->SetActive(shown);
}

// An open stage shows its clear button over the locked base, and the base's padlock goes.
void ShowEntryOpen(engine::Node* entry) {
  ShowChild(entry, kStageEntryButton.Name());
  // The lock's path is taken relative to the first entry but searched from the entry passed in, so
  // every entry needs the same layout below it.
  if (engine::Node* lock = entry ? entry->FindPath(kEntryLock.Below(kFirstEntry)) : nullptr) lock->SetActive(false);
}

void SetText(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

// Gives null when either the node or its text component is absent. SetText accepts that null, so
// the money sums go on even when the current scene has no such label.
engine::Text* TextAt(engine::World& world, std::string_view path) {
  engine::Node* node = world.FindPath(path);
  return node ? node->GetComponent<engine::Text>() : nullptr;
}

// Binds `ref` to the label found by `find` unless it still holds a live one.
template <class Find>
engine::Text* Cached(engine::ComponentRef<engine::Text>& ref, Find&& find) {
  // A failed search leaves the reference empty, so the next call searches again instead of
  // remembering the miss.
  if (!ref) {
    if (engine::Text* text = find()) ref = engine::ComponentRef<engine::Text>(text, text->GetNode().LifeToken());
  }
  return ref.Get();
}

// Hands the shared array over, or a zeroed one of `length` should the manager hold none.
std::shared_ptr<std::vector<int>> Shared(const std::shared_ptr<std::vector<int>>& list, int length) {
  // A zeroed substitute is held by the player alone and is not handed back to the manager. It
  // spares the later code a null array.
  return list ? list : std::make_shared<std::vector<int>>(static_cast<std::size_t>(length), 0);
}

}  // namespace

PlayerScript* PlayerScript::Find(engine::World& world) {
  // Asked many times a frame (the tutorial, every ingredient press), so the first player is
  // remembered; a tree walk only when it is gone.
  if (PlayerScript* cached = world.Global<PlayerScriptState>().first.Get(); cached && !cached->GetNode().IsDestroyed())
    return cached;
  // The fallback skips nodes already marked destroyed and players with a non-zero index, so a
  // duplicate waiting for removal is not returned.
  for (engine::Node* node : world.FindAll(kMapPlayer.Name())) {
    if (node->IsDestroyed()) continue;
    if (auto* player = node->GetComponent<PlayerScript>(); player && player->index == 0) return player;
  }
  return nullptr;
}

std::string PlayerScript::MoneyText(int money) { return std::to_string(money); }

void PlayerScript::OnCreate() {
  engine::World& world = GetWorld();
  auto& state = world.Global<PlayerScriptState>();
  index = state.count++;
  if (index != 0) {
    // The "Player" of a reloaded stage map: the first one keeps the run's wallet.
    SetEnabled(false);
    GetNode().Destroy();
    return;
  }
  world.KeepAcrossLoads(GetNode());
  state.first = engine::ComponentRef<PlayerScript>(this, GetNode().LifeToken());
  _stagePage = PlayStateOf(world)->_loaded.stagePage;
}

void PlayerScript::OnFirstFrame() {
  if (index != 0) return;
  engine::World& world = GetWorld();
  PlayState& gm = *PlayStateOf(world);
  _stageMap_0_Clear_Normal = Shared(gm._loaded.stage1Clear, SavedProgress::kStage1Length);
  _stageMap_0_Clear_Normal_StarCount = Shared(gm._loaded.stage1Stars, SavedProgress::kStage1Length);
  _stageMap_0_Clear_Hidden = Shared(gm._loaded.stage1Hidden, SavedProgress::kHiddenLength);
  _stageMap_1_Clear_Normal = Shared(gm._loaded.stage2Clear, SavedProgress::kStage2Length);
  _stageMap_1_Clear_Normal_StarCount = Shared(gm._loaded.stage2Stars, SavedProgress::kStage2Length);
  _starAllCount = gm._loaded.starAllCount;
  _myMoney = gm._loaded.money;
  _saleAddMoney = 0;
  _saleSubtractMoney = 0;
  _stageMap_0_Count = 0;
  _stageMap_1_Count = 0;
  _playerTruckSkin = gm._loaded.nowTruckSkin;
  _playerTruckInven = Shared(gm._loaded.truckInventory, SavedProgress::kTruckLength);
  PlayerTruckInit(_playerTruckSkin);
  InitStageUpdate();
  _tutorial = Shared(gm._loaded.tutorial, SavedProgress::kTutorialLength);
  if (const engine::SettingsStore* store = world.GetServices().settings)
    _bestScore = SavedProgress::ReadBestScore(*store);
  SoundManager& sound = *SoundManager::GetInstance(world);
  // The effects keep their own mute; only the music's is part of the record.
  sound.BackgroundMute(gm._playerSoundMuteSave);
  SetText(TextAt(world, kMapMoneyLabel.path), MoneyText(_myMoney));
  SetText(TextAt(world, kMapStarsLabel.path), std::to_string(_starAllCount));
}

// --- wallet -------------------------------------------------------------------------------

engine::Text* PlayerScript::StageMoneyText() {
  // The player outlives the scene that owns this label, so the reference is checked on each use
  // and the label is looked up again once the old one is gone.
  return Cached(_uiCanvasText, [this] { return TextAt(GetWorld(), kStageMoneyLabel.path); });
}

engine::Text* PlayerScript::ResultMoneyText() {
  return Cached(_optionCanvasMoneyText, [this] { return TextAt(GetWorld(), kResultMoney.path); });
}

void PlayerScript::StageMoneyCalculation(bool guestFeel) {
  const int sale = money::Subtract(_saleAddMoney, _saleSubtractMoney);
  _stageMoney = money::Add(_stageMoney, guestFeel ? money::Multiply(2, sale) : sale);
  SetText(StageMoneyText(), MoneyText(StageEarnings()));
}

void PlayerScript::BonusMoneyCalculation() {
  _bonusMoney = money::Add(_bonusMoney, kFeverBonus);
  engine::Text* label = Cached(_uiCanvasBonusText, [this]() -> engine::Text* {
    engine::Node* holder = GetWorld().FindPath(kBonusMoneyHolder.path);
    engine::Node* first = holder ? holder->Child(kBonusLabel.Index()) : nullptr;
    return first ? first->GetComponent<engine::Text>() : nullptr;
  });
  SetText(label, "+" + MoneyText(_bonusMoney));
  SetText(StageMoneyText(), MoneyText(StageEarnings()));
}

void PlayerScript::StageClearMoneyCalculation(int stageStarNumber) {
  SetText(ResultMoneyText(), "0");
  _stageStarBonusMoney = stageStarNumber;
  const Earnings earnings{_stageMoney, _bonusMoney, stageStarNumber};
  const int total = Earned(earnings);
  SetText(TextAt(GetWorld(), kResultBreakdown.path), BreakdownText(earnings));
  engine::World& world = GetWorld();
  if (StageStateOf(world)->GSInfinityMode()) {
    if (engine::SettingsStore* store = world.GetServices().settings) {
      // Only a greater score replaces the best; it joins the settlement's batch when one is open.
      _bestScore = std::max(_bestScore, SavedProgress::ReadBestScore(*store));
      if (_bestScore < total) {
        _bestScore = total;
        SavedProgress::WriteBestScore(*store, total);
      }
    }
  }
  _myMoney = money::Add(_myMoney, total);
  // Paid: the earnings go now, not when the count-up ends, so a stage started while it still
  // runs (Retry at once) keeps its own.
  const CountUp shown{_stageMoney, _bonusMoney, stageStarNumber, total};
  _stageMoney = 0;
  _bonusMoney = 0;
  StartSequence("Count", Count(static_cast<float>(shown.stageMoney), 0.0f, shown));
}

engine::Sequence PlayerScript::Count(float target, float current, CountUp rest) {
  co_await engine::Wait(0.5f);
  const float rate = 2.0f * (target - current);
  while (current < target) {
    current += rate * DeltaTime();
    SetText(ResultMoneyText(), MoneyText(money::FromFloat(current)));
    co_await engine::NextFrame();
  }
  current = target;
  SetText(ResultMoneyText(), MoneyText(money::FromFloat(target)));
  co_await engine::Wait(0.2f);
  if (rest.bonusMoney > 0) {
    const float next = current + static_cast<float>(rest.bonusMoney);
    rest.bonusMoney = 0;
    co_await Count(next, current, rest);
  } else if (rest.stars >= 2) {
    const float next = current * static_cast<float>(rest.stars);
    rest.stars = 0;
    _stageStarBonusMoney = 0;
    co_await Count(next, current, rest);
  } else {
    // The last step: the label and the header's money both end on what the clear paid.
    SetText(ResultMoneyText(), MoneyText(rest.total));
    SetText(StageMoneyText(), MoneyText(rest.total));
  }
}

// The wallet is only displayed here, not changed, and no count-up is started.
void PlayerScript::StageNotClearMoney() {
  SetText(ResultMoneyText(), MoneyText(_myMoney));
  _stageMoney = 0;
  _bonusMoney = 0;
}

void PlayerScript::ResetStage() {
  _saleAddMoney = 0;
  _saleSubtractMoney = 0;
  _stageMoney = 0;
  _bonusMoney = 0;
}

void PlayerScript::UICanvasFind() {
  engine::Text* label = TextAt(GetWorld(), kStageMoneyLabel.path);
  _uiCanvasText = label ? engine::ComponentRef<engine::Text>(label, label->GetNode().LifeToken())
                        : engine::ComponentRef<engine::Text>();
  SetText(label, MoneyText(StageEarnings()));
}

// --- stage map ----------------------------------------------------------------------------

const std::shared_ptr<std::vector<int>>& PlayerScript::ClearList(DataCollection::EStageCollection collection) const {
  return collection == DataCollection::EStageCollection::STAGE_2 ? _stageMap_1_Clear_Normal : _stageMap_0_Clear_Normal;
}

int PlayerScript::ShowCollection(engine::Node* list, DataCollection::EStageCollection collection,
                                 const std::vector<int>* clear) {
  using DataCollection::EStageCollection;
  const int next = NextStageToPlay(collection, clear);
  // A locked page marks no stage to play.
  const bool pinShown = collection != EStageCollection::STAGE_2 || _starAllCount >= kSecondCollectionStars;
  for (int i = 0; i < StageCountOf(collection); ++i) {
    engine::Node* entry = ChildAt(list, i);
    if (const StageRow* row = FindStageRow(collection, i); row && StageOpens(*row, clear)) ShowEntryOpen(entry);
    ShowChild(entry, kStageEntryPin.Name(), pinShown && i == next);
  }
  return next;
}

void PlayerScript::InitStageUpdate() {
  using DataCollection::EStageCollection;
  engine::World& world = GetWorld();
  _stageMap_0_Count =
      ShowCollection(world.FindPath(kStageList0.path), EStageCollection::STAGE_1, _stageMap_0_Clear_Normal.get());
  _stageMap_1_Count =
      ShowCollection(world.FindPath(kStageList1.path), EStageCollection::STAGE_2, _stageMap_1_Clear_Normal.get());
}

void PlayerScript::StageClear(int currentClearStage, engine::Node* /*stageObj*/, engine::Node* normalObj, int nowStage,
                              std::vector<int>& stageMapClear, std::vector<int>& /*stageMapClearStarCount*/,
                              int& stageMapCount) {
  // The stage just cleared counts as cleared whatever its entry says; the stage manager has
  // recorded it already.
  if (nowStage >= 0 && nowStage < static_cast<int>(stageMapClear.size()))
    stageMapClear[static_cast<std::size_t>(nowStage)] = 1;
  stageMapCount = ShowCollection(
      normalObj,
      currentClearStage == 2 ? DataCollection::EStageCollection::STAGE_2 : DataCollection::EStageCollection::STAGE_1,
      &stageMapClear);
}

void PlayerScript::NotStageClear(engine::Node* normalObj) {
  using DataCollection::EStageCollection;
  // The list tells its collection by its page, so a caller may name either list.
  const engine::Node* page = normalObj ? normalObj->Parent() : nullptr;
  const bool second = page && page->name == kSecondPage.Name();
  const EStageCollection collection = second ? EStageCollection::STAGE_2 : EStageCollection::STAGE_1;
  const int next = ShowCollection(normalObj, collection, ClearList(collection).get());
  (second ? _stageMap_1_Count : _stageMap_0_Count) = next;
}

void PlayerScript::StageUpdate(engine::Node* normalObj_0, engine::Node* normalObj_1) {
  using DataCollection::EStageCollection;
  // Every arrival on the map draws both collections from the stored lists: what is open, the
  // pin on the next stage to play, and the best stars of every cleared stage.
  _stageMap_0_Count = ShowCollection(normalObj_0, EStageCollection::STAGE_1, _stageMap_0_Clear_Normal.get());
  _stageMap_1_Count = ShowCollection(normalObj_1, EStageCollection::STAGE_2, _stageMap_1_Clear_Normal.get());
  const auto showStars = [](engine::Node* list, EStageCollection collection,
                            const std::shared_ptr<std::vector<int>>& clear,
                            const std::shared_ptr<std::vector<int>>& stars) {
    for (int i = 0; i < StageCountOf(collection); ++i) {
      const int n = At(stars, i);
      const StageRow* row = FindStageRow(collection, i);
      if (At(clear, i) != 1 || n < 1 || n > 3 || !row || !StageOpens(*row, clear.get())) continue;
      engine::Node* entry = ChildAt(list, i);
      engine::Node* shown = entry ? entry->FindChild(kEntryStars.Name()) : nullptr;
      for (int s = 0; s < n; ++s)
        if (engine::Node* star = ChildAt(shown, s)) star->SetActive(true);
    }
  };
  showStars(normalObj_0, EStageCollection::STAGE_1, _stageMap_0_Clear_Normal, _stageMap_0_Clear_Normal_StarCount);
  showStars(normalObj_1, EStageCollection::STAGE_2, _stageMap_1_Clear_Normal, _stageMap_1_Clear_Normal_StarCount);

  const auto unlockPage = [](engine::Node* page) {
    ShowChild(page, kThirdPageLock.Name(), false);
    ShowChild(page, kThirdPageImage.Name());
    ShowChild(page, kThirdPageEntries.Name());
  };
  // A locked page shows how far the stars have come ("12 / 28").
  engine::Node* page1 = normalObj_1 ? normalObj_1->Parent() : nullptr;
  engine::Node* strip = page1 ? page1->Parent() : nullptr;
  const auto showProgress = [this](engine::Node* page, int needed) {
    engine::Node* label = page ? page->FindPath(kThirdPageProgress.Below(kThirdPage)) : nullptr;
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr)
      text->SetText(std::to_string(_starAllCount) + " / " + std::to_string(needed));
  };
  showProgress(page1, kSecondCollectionStars);
  showProgress(strip ? strip->FindChild(kThirdPage.Name()) : nullptr, kThirdPageStars);
  if (_starAllCount < kSecondCollectionStars) return;
  unlockPage(page1);
  if (_starAllCount < kThirdPageStars) return;
  unlockPage(strip ? strip->FindChild(kThirdPage.Name()) : nullptr);
}

engine::Node* PlayerScript::TruckObj() {
  // The player survives scene changes but the map truck may not, so an expired reference leads to
  // a new search by name. Null is returned when the scene has no truck.
  if (!_truckObj) {
    if (engine::Node* truck = GetWorld().Find(kMapTruck.Name())) _truckObj = truck->Ref();
  }
  return _truckObj.Get();
}

void PlayerScript::PlayerTruckInit(DataCollection::EPlayerTruckSkin truckSelect) {
  const int skin = static_cast<int>(truckSelect);
  if (skin < 0 || skin >= DataCollection::kTruckSkinCount) return;
  // This only switches a skin on. Taking the previous one off is the work of PlayerTruckChange.
  ShowChild(TruckObj(), ("Truck_" + std::to_string(skin)).c_str());
}

void PlayerScript::PlayerTruckChange(int truck, int page) {
  engine::Node* truckObj = TruckObj();
  if (truck >= 0 && truck < DataCollection::kTruckSkinCount)
    ShowChild(truckObj, ("Truck_" + std::to_string(truck)).c_str(), false);
  // The old skin is found by name but the new one by child position, and `page` is then stored as
  // the skin number. The truck's children must therefore be ordered as Truck_0, Truck_1 and so on.
  if (engine::Node* skin = ChildAt(truckObj, page)) skin->SetActive(true);
  _playerTruckSkin = page;
}

// Runs the full save, so the wallet, stars and stage arrays are written together with the tutorial
// flags.
void PlayerScript::TutorialUpdateSave() { SaveProgress(); }

// --- saving -------------------------------------------------------------------------------

void PlayerScript::WriteProgress(engine::SettingsStore& store) const {
  ProgressRecord record;
  record.money = _myMoney;
  record.starAllCount = _starAllCount;
  record.nowTruckSkin = _playerTruckSkin;
  record.tutorial = _tutorial;
  record.stage1Clear = _stageMap_0_Clear_Normal;
  record.stage2Clear = _stageMap_1_Clear_Normal;
  record.stage1Stars = _stageMap_0_Clear_Normal_StarCount;
  record.stage2Stars = _stageMap_1_Clear_Normal_StarCount;
  record.truckInventory = _playerTruckInven;
  (void)SavedProgress::WriteAll(store, record, _bestScore);
  // Options a save refused come along, so the save that lands keeps everything. (Also written
  // as the world ends: the managers are only looked up then, never made.)
  engine::World& world = GetWorld();
  if (PlayStateIfAny(world) != nullptr && ProgressNotice::Problems(world).options && SoundManager::Create(world))
    (void)KeptSettings::Current(world).Write(store);
}

void PlayerScript::SaveFinished(const engine::SettingsStore& store, bool landed) {
  engine::World& world = GetWorld();
  (void)PlayStateOf(world);  // a save point makes the game manager when there is none yet
  SaveProblems& problems = ProgressNotice::Problems(world);
  if (landed) {
    if (_progressUnsaved) engine::Log::Info("Saved progress: saved again after an earlier failure");
    _progressUnsaved = false;
    // The options, when a save had refused them, were written in the same batch.
    problems = SaveProblems{};
  } else {
    _progressUnsaved = true;
    problems.progress = true;
    problems.diskFull = store.LastWrite().diskFull;
  }
  ProgressNotice::ShowSaveProblems(world, problems);
}

void PlayerScript::SaveProgress() {
  // A duplicate returns early from OnFirstFrame and holds zeros and null arrays, so letting it
  // save would overwrite the real progress.
  if (index != 0) return;
  engine::SettingsStore* store = GetWorld().GetServices().settings;
  if (!store) return;
  // When a batch is already open this one joins it, and the store is still in a batch after the
  // commit. The outcome is unknown at that point, so SaveFinished is left to whoever opened the
  // outer batch.
  auto batch = store->BeginBatch();
  WriteProgress(*store);
  const bool landed = batch.Commit();
  // Joined an open batch: whoever opened it knows how it ends.
  if (!store->InBatch()) SaveFinished(*store, landed);
}

// Runs for a removed duplicate too, which the index check turns away. For the real player nothing
// is written unless an earlier save failed.
void PlayerScript::OnDestroy() {
  // The world is going away: no banner now, only the write and a log line.
  if (index != 0 || !_progressUnsaved) return;
  engine::SettingsStore* store = GetWorld().GetServices().settings;
  if (!store) return;
  auto batch = store->BeginBatch();
  WriteProgress(*store);
  if (batch.Commit()) {
    _progressUnsaved = false;
    engine::Log::Info("Saved progress: saved on quitting after an earlier failure");
  } else {
    engine::Log::Error("Saved progress: the last changes could not be saved before quitting");
  }
}

}  // namespace game
