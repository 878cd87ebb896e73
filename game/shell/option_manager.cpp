#include "game/shell/option_manager.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/core/data_collection.h"
#include "game/core/play_state.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_phase.h"
#include "game/core/stage_state.h"
#include "game/progress/player_script.h"
#include "game/shell/fade_in_out_manager.h"
#include "game/shell/kept_settings.h"
#include "game/shell/language_choice.h"
#include "game/shell/panel_covers.h"
#include "game/shell/progress_notice.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

// The option menu: first under the game's option canvas, second on the map's; its blur and panel
// by position, the panel's controls by name. The map's option canvas also holds the garage.
BUNSTACK_SCENE_LOOKUP(kGameMenu, kInGame, "Option Canvas/OptionMenu", 0);
BUNSTACK_SCENE_LOOKUP(kGameMenuBlur, kInGame, "Option Canvas/OptionMenu/Blur", 1);
BUNSTACK_SCENE_LOOKUP(kGameMenuPanel, kInGame, "Option Canvas/OptionMenu/Option", 2);
BUNSTACK_SCENE_LOOKUP(kGameVolume, kInGame, "Option Canvas/OptionMenu/Option/AllSoundVolumeScrollbar");
BUNSTACK_SCENE_LOOKUP(kGameEffectVolume, kInGame, "Option Canvas/OptionMenu/Option/EffectVolumeScrollbar");
BUNSTACK_SCENE_LOOKUP(kGameMute, kInGame, "Option Canvas/OptionMenu/Option/MuteButton/Checkmark");
BUNSTACK_SCENE_LOOKUP(kGameEffectMute, kInGame, "Option Canvas/OptionMenu/Option/EffectMuteButton/Checkmark");
BUNSTACK_SCENE_LOOKUP(kGameRelaxed, kInGame, "Option Canvas/OptionMenu/Option/RelaxedButton/Checkmark");
BUNSTACK_SCENE_LOOKUP(kGameMenuClose, kInGame, "Option Canvas/OptionMenu/Option/CloseButton");
BUNSTACK_SCENE_LOOKUP(kGameMenuContinue, kInGame, "Option Canvas/OptionMenu/Option/ContinueButton");
BUNSTACK_SCENE_LOOKUP(kGameMenuGetOut, kInGame, "Option Canvas/OptionMenu/Option/GetOutButton");
BUNSTACK_SCENE_LOOKUP(kGamePause, kInGame, "Option Canvas/OptionMenu/PauseButton");
BUNSTACK_SCENE_LOOKUP(kMapMenu, kInStageMap, "Option Canvas/OptionMenu", 1);
BUNSTACK_SCENE_LOOKUP(kMapMenuBlur, kInStageMap, "Option Canvas/OptionMenu/Blur", 1);
BUNSTACK_SCENE_LOOKUP(kMapMenuPanel, kInStageMap, "Option Canvas/OptionMenu/OptionBackground", 2);
BUNSTACK_SCENE_LOOKUP(kMapVolume, kInStageMap, "Option Canvas/OptionMenu/OptionBackground/AllSoundVolumeScrollbar");
BUNSTACK_SCENE_LOOKUP(kMapEffectVolume, kInStageMap, "Option Canvas/OptionMenu/OptionBackground/EffectVolumeScrollbar");
BUNSTACK_SCENE_LOOKUP(kMapMute, kInStageMap, "Option Canvas/OptionMenu/OptionBackground/MuteButton/Checkmark");
BUNSTACK_SCENE_LOOKUP(kMapEffectMute, kInStageMap,
                      "Option Canvas/OptionMenu/OptionBackground/EffectMuteButton/Checkmark");
BUNSTACK_SCENE_LOOKUP(kMapRelaxed, kInStageMap, "Option Canvas/OptionMenu/OptionBackground/RelaxedButton/Checkmark");
BUNSTACK_SCENE_LOOKUP(kMapMenuClose, kInStageMap, "Option Canvas/OptionMenu/OptionBackground/CloseButton");
BUNSTACK_SCENE_LOOKUP(kMapLanguage, kInStageMap, "Option Canvas/OptionMenu/OptionBackground/LanguageButton/Text");
BUNSTACK_SCENE_LOOKUP(kTruckMenu, kInStageMap, "Option Canvas/TruckMenu");
BUNSTACK_SCENE_LOOKUP(kTruckMenuBlur, kInStageMap, "Option Canvas/TruckMenu/Blur");
BUNSTACK_SCENE_LOOKUP(kTruckMenuPanel, kInStageMap, "Option Canvas/TruckMenu/TruckBackground");
// Both scenes' menus are laid out alike below their panel.
static_assert(kGameMenuBlur.Index() == kMapMenuBlur.Index() && kGameMenuPanel.Index() == kMapMenuPanel.Index());
static_assert(kGameMute.Below(kGameMenuPanel) == kMapMute.Below(kMapMenuPanel));
static_assert(kGameEffectMute.Below(kGameMenuPanel) == kMapEffectMute.Below(kMapMenuPanel));
static_assert(kGameRelaxed.Below(kGameMenuPanel) == kMapRelaxed.Below(kMapMenuPanel));
static_assert(kGameVolume.Name() == kMapVolume.Name() && kGameEffectVolume.Name() == kMapEffectVolume.Name());

constexpr const char* kGameScene = "GameScene";
constexpr const char* kLanguageSound = "Sound/EffectSound/menu_select";
// Children of "Option Canvas" that hold the options objects, and the panel's name in each scene.
constexpr std::size_t kMapMenuIndex = kMapMenu.Index();
constexpr std::size_t kGameMenuIndex = kGameMenu.Index();
constexpr std::string_view kMapPanel = kMapMenuPanel.Name();
constexpr std::string_view kGamePanel = kGameMenuPanel.Name();

// A missing node becomes an empty reference, which SetShown and ToggleTick accept, so a menu that
// lacks a part still opens.
engine::NodeRef RefTo(engine::Node* node) { return node ? node->Ref() : engine::NodeRef(); }

void SetShown(const engine::NodeRef& ref, bool shown) {
  if (engine::Node* node = ref.Get()) node->SetActive(shown);
}

// Gives an empty reference when the panel, the bar or its Scrollbar is missing; the callers then
// leave that volume alone.
engine::ComponentRef<engine::Scrollbar> ScrollbarIn(engine::Node* panel, std::string_view name) {
  engine::Node* bar = panel ? panel->FindChild(name) : nullptr;
  engine::Scrollbar* scrollbar = bar ? bar->GetComponent<engine::Scrollbar>() : nullptr;
  return scrollbar ? engine::ComponentRef<engine::Scrollbar>(scrollbar, bar->LifeToken())
                   : engine::ComponentRef<engine::Scrollbar>();
}

}  // namespace

// Takes the menu by its place under the option canvas, the blur and the panel by their places
// under the menu, and the controls by name or path below the panel. Only the menu's index and the
// panel's name differ between the scenes.
void OptionManager::FindOptionObjects(std::size_t menuIndex, std::string_view panelName) {
  // Once these four references hold, later openings skip the search. The effect and Relaxed
  // controls are found in the same pass as these four.
  if (_blurObj && _optionObj && _scrollbar && _CheckmarkObj) return;
  engine::Node* canvas = GetWorld().Find(kOptionCanvas.Name());
  engine::Node* menu = canvas ? canvas->Child(menuIndex) : nullptr;
  if (!menu) return;
  _blurObj = RefTo(menu->Child(kGameMenuBlur.Index()));
  _optionObj = RefTo(menu->Child(kGameMenuPanel.Index()));
  engine::Node* panel = menu->FindChild(panelName);
  _scrollbar = ScrollbarIn(panel, kGameVolume.Name());
  _CheckmarkObj = RefTo(panel ? panel->FindPath(kGameMute.Below(kGameMenuPanel)) : nullptr);
  _effectScrollbar = ScrollbarIn(panel, kGameEffectVolume.Name());
  _effectCheckmarkObj = RefTo(panel ? panel->FindPath(kGameEffectMute.Below(kGameMenuPanel)) : nullptr);
  _relaxedCheckmarkObj = RefTo(panel ? panel->FindPath(kGameRelaxed.Below(kGameMenuPanel)) : nullptr);
}

// Must run before the ticks are used: ToggleTick takes the old state from the tick itself, so a
// tick that disagrees with the managers would make the first press set the state they already
// have.
void OptionManager::ShowSoundState() {
  const KeptSettings now = KeptSettings::Current(GetWorld());
  // Without notifying: the bar's own call would only write the same volume back.
  if (engine::Scrollbar* bar = _scrollbar.Get()) bar->SetValueWithoutNotify(now.musicVolume);
  if (engine::Scrollbar* bar = _effectScrollbar.Get()) bar->SetValueWithoutNotify(now.effectVolume);
  SetShown(_CheckmarkObj, now.musicMute);
  SetShown(_effectCheckmarkObj, now.effectMute);
  SetShown(_relaxedCheckmarkObj, now.relaxed);
}

bool OptionManager::ToggleTick(const engine::NodeRef& tick) {
  engine::Node* node = tick.Get();
  // A missing tick counts as off, so the answer is then true.
  const bool shown = !(node && node->ActiveSelf());
  if (node) node->SetActive(shown);
  return shown;
}

void OptionManager::KeepSettings() {
  engine::World& world = GetWorld();
  engine::SettingsStore* store = world.GetServices().settings;
  if (!store) return;
  const bool landed = KeptSettings::Current(world).Write(*store);
  (void)PlayStateOf(world);  // a save point makes the game manager when there is none yet
  SaveProblems& problems = ProgressNotice::Problems(world);
  if (landed == !problems.options) return;
  problems.options = !landed;
  if (!landed) problems.diskFull = store->LastWrite().diskFull;
  ProgressNotice::ShowSaveProblems(world, problems);
}

void OptionManager::OnDestroy() {
  // At the end of the run the managers may already be gone; never make new ones then. The scene
  // (or the world) is going away: no banner now, only the write, the mark for the next save
  // point and a log line.
  engine::World& world = GetWorld();
  const PlayState* gm = PlayStateIfAny(world);
  engine::SettingsStore* store = world.GetServices().settings;
  if (!SoundManager::Create(world) || !gm || !store) return;
  const bool landed = KeptSettings::Current(world).Write(*store);
  if (!landed)
    engine::Log::Error("Options: the last changes could not be saved");
  else if (ProgressNotice::Problems(world).options)
    engine::Log::Info("Options: saved after an earlier failure");
  ProgressNotice::Problems(world).options = !landed;
  if (!landed) ProgressNotice::Problems(world).diskFull = store->LastWrite().diskFull;
}

void OptionManager::ShowMenu(bool shown) {
  SetShown(_blurObj, shown);
  SetShown(_optionObj, shown);
}

// Needs both signs: the map's menu also shows a panel but leaves time running, so it does not
// count as paused. The exact comparison with 0 holds because GameSceneMenuOpen sets that very
// value.
bool OptionManager::Paused() const {
  const engine::Node* panel = _optionObj.Get();
  return panel && panel->ActiveSelf() && GetWorld().GetClock().TimeScale() == 0.0f;
}

bool OptionManager::CanPause() const {
  engine::World& world = GetWorld();
  if (world.ActiveSceneName() != kGameScene) return false;
  return StageInPlay(world) && !PlayStateOf(world)->_fadeAction && !Paused();
}

// After every frame's work, so a panel opened or closed this frame (a button, the back key)
// already counts for the next press.
void OptionManager::OnLateFrame() { GuardHeaderButtons(GetWorld()); }

void OptionManager::OnFrame() {
  const engine::Input* input = GetWorld().GetServices().input;
  // Pauses a running stage when the window loses focus. CanPause keeps the menu shut on the map,
  // after a game over and during a fade.
  if (input && input->FocusWentLost() && CanPause()) GameSceneMenuOpen();
}

// --- stage map ---------------------------------------------------------------------------

void OptionManager::MenuOpen() {
  FindOptionObjects(kMapMenuIndex, kMapPanel);
  ShowSoundState();
  ShowLanguage();
  ShowMenu(true);
}

void OptionManager::ShowLanguage() {
  const engine::SettingsStore* store = GetWorld().GetServices().settings;
  engine::Node* label = GetWorld().FindPath(kMapLanguage.path);
  if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr)
    text->SetText(LanguageButtonText(store ? KeptLanguage(*store) : std::string()));
}

void OptionManager::LanguageButton() {
  engine::World& world = GetWorld();
  engine::SettingsStore* store = world.GetServices().settings;
  const LanguageOption& next = NextLanguage(store ? KeptLanguage(*store) : std::string());
  const bool landed = ChooseKeptLanguage(store, next.code);
  SoundManager::GetInstance(world)->PlayEffectSound(kLanguageSound);
  ShowLanguage();
  SaveProblems& problems = ProgressNotice::Problems(world);
  if (landed == !problems.options) return;
  problems.options = !landed;
  if (!landed && store) problems.diskFull = store->LastWrite().diskFull;
  ProgressNotice::ShowSaveProblems(world, problems);
}

// The volume bars do not save while they are dragged, so their last value is kept here.
void OptionManager::MenuClose() {
  ShowMenu(false);
  KeepSettings();
}

// Called as the bar moves; it changes only the sound manager, which spares the store a write for
// each small step.
void OptionManager::SoundVolumeSetting() {
  if (engine::Scrollbar* bar = _scrollbar.Get()) SoundManager::GetInstance(GetWorld())->BackgroundVolume(bar->Value());
}

void OptionManager::MuteButton() {
  // The tick's new state is the new mute state. The manager must have it before KeepSettings,
  // which reads it from there.
  SoundManager::GetInstance(GetWorld())->BackgroundMute(ToggleTick(_CheckmarkObj));
  KeepSettings();
}

void OptionManager::EffectVolumeSetting() {
  if (engine::Scrollbar* bar = _effectScrollbar.Get())
    SoundManager::GetInstance(GetWorld())->EffectVolume(bar->Value());
}

void OptionManager::EffectMuteButton() {
  SoundManager::GetInstance(GetWorld())->EffectMute(ToggleTick(_effectCheckmarkObj));
  KeepSettings();
}

void OptionManager::RelaxedButton() {
  PlayStateOf(GetWorld())->_relaxedMode = ToggleTick(_relaxedCheckmarkObj);
  KeepSettings();
}

void OptionManager::TruckMenuOpen() {
  // The garage objects are looked up on the first opening and again whenever either reference is
  // empty.
  if (!_truckBlurObj || !_truckListObj) {
    engine::Node* menu = GetWorld().FindPath(kTruckMenu.path);
    _truckBlurObj = RefTo(menu ? menu->FindChild(kTruckMenuBlur.Name()) : nullptr);
    _truckListObj = RefTo(menu ? menu->FindChild(kTruckMenuPanel.Name()) : nullptr);
  }
  SetShown(_truckBlurObj, true);
  SetShown(_truckListObj, true);
  // Remembers the truck skin worn at opening, so that TruckMenuClose can tell whether the player
  // picked another.
  if (const PlayerScript* player = PlayerScript::Find(GetWorld())) _nowTruck = player->_playerTruckSkin;
}

void OptionManager::TruckMenuClose() {
  SetShown(_truckBlurObj, false);
  SetShown(_truckListObj, false);
  engine::World& world = GetWorld();
  PlayerScript* player = PlayerScript::Find(world);
  if (!player || player->_playerTruckSkin == _nowTruck) return;
  // A garage on screen chose a truck: the choice is saved with the whole progress.
  engine::Node* list = _truckListObj.Get();
  if (!list || !list->FindChild(kGarageCarousel.Name())) return;
  player->SaveProgress();
  _nowTruck = player->_playerTruckSkin;
}

// --- game scene --------------------------------------------------------------------------

void OptionManager::GameSceneMenuOpen() {
  // Nothing to pause once the stage has ended or been left; the menu would only stop the fade.
  if (const StagePhase phase = CurrentStagePhase(GetWorld());
      phase == StagePhase::Ended || phase == StagePhase::Leaving)
    return;
  GetWorld().GetClock().SetTimeScale(0.0f);
  FindOptionObjects(kGameMenuIndex, kGamePanel);
  ShowSoundState();
  ShowMenu(true);
}

void OptionManager::GameSceneMenuClose() {
  // Time runs again as the panel goes, after which Paused is false and CanPause can allow the next
  // pause.
  GetWorld().GetClock().SetTimeScale(1.0f);
  ShowMenu(false);
  KeepSettings();
}

void OptionManager::GameSoundVolumeSetting() { SoundVolumeSetting(); }

// The effects have their own tick now, so the pause menu's mute is the map's: the music's.
void OptionManager::GameMuteButton() { MuteButton(); }

void OptionManager::GetOutButton() {
  engine::World& world = GetWorld();
  PlayState& gm = *PlayStateOf(world);
  if (gm._fadeAction) return;
  // From here on nothing of the stage runs, counts or pays: not its clocks, not its counter, not
  // a guest still leaving, not a settlement.
  LeaveStage(world);
  ShowMenu(false);
  KeepSettings();
  world.GetClock().SetTimeScale(1.0f);
  gm._fadeAction = true;
  StageState& stage = *StageStateOf(world);
  stage._notStageClear = true;
  PlayerScript* player = PlayerScript::Find(world);
  if (player) player->ResetStage();
  stage.GSNowEvaluationScore(0);
  // Left with the first stage's tutorial open: its next visit starts again from the first page.
  if (player && stage.GSTutorialStage() && stage._tutorialList == DataCollection::ETutorialStage::ONESTAGE) {
    player->_startTutorial = false;
    player->_nextTutorial = 0;
    player->_tutorialScript = {};
  }
  FadeInOutManager::GetInstance(world)->FadeOutStart();
}

}  // namespace game
