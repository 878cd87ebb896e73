#include "game/flow/game_manager.h"

#include "engine/i18n/translations.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/log_viewer.h"
#include "game/core/json_manager.h"
#include "game/core/shared_lookups.h"
#include "game/flow/stage_manager.h"
#include "game/pad/pad_layout.h"
#include "game/pad/pad_navigator.h"
#include "game/progress/player_script.h"
#include "game/services/google_play_manager.h"
#include "game/shell/back_key.h"
#include "game/shell/fade_in_out_manager.h"
#include "game/shell/kept_settings.h"
#include "game/shell/progress_notice.h"
#include "game/shell/resource_manager.h"
#include "game/shell/sound_manager.h"

namespace game {

using DataCollection::EChangeScene;

namespace {

// The title scene carries the manager the whole run keeps.
BUNSTACK_SCENE_LOOKUP(kTitleManager, kInTitle, GameManager::kTypeName);
BUNSTACK_SCENE_LOOKUP(kTitleProgressCanvas, kInTitle, "ProgressbarCanvas");
BUNSTACK_SCENE_LOOKUP(kTitleBlur, kInTitle, "ProgressbarCanvas/Blur");
BUNSTACK_SCENE_LOOKUP(kTitleLogin, kInTitle, "ProgressbarCanvas/Login");
BUNSTACK_SCENE_LOOKUP(kTitleProgressbar, kInTitle, "ProgressbarCanvas/Login/Progressbar");
BUNSTACK_SCENE_LOOKUP(kTitleBack, kInTitle, "ProgressbarCanvas/Login/BackButton");
BUNSTACK_SCENE_LOOKUP(kParticles, kInGame, "ParticleManager");
BUNSTACK_SCENE_LOOKUP(kGameLogViewerButton, kInGame, "Option Canvas/OptionMenu/Option/LogViewerButton");
BUNSTACK_SCENE_LOOKUP(kMapLogViewerButton, kInStageMap, "Option Canvas/OptionMenu/OptionBackground/LogViewerButton");
BUNSTACK_SCENE_LOOKUP(kLogViewer, kInStageMap | kInGame, kLogViewerName);

constexpr const char* kMapMusic = "Sound/BackgroundSound/Quenrodel";
constexpr const char* kStageMusic = "Sound/BackgroundSound/VelmoranthSuperhero2";

// Loaded once when the title is left, so the first play of each is not a file read.
constexpr const char* kPreloadedSounds[] = {
    "Sound/BackgroundSound/VelmoranthSuperhero2",
    "Sound/BackgroundSound/Quenrodel",
    "Sound/EffectSound/menu_select",
    "Sound/EffectSound/menu_select_1",
    "Sound/EffectSound/bell",
    "Sound/BackgroundSound/FeverSound",
    "Sound/EffectSound/no",
    "Sound/EffectSound/star",
};
constexpr const char* kPreloadedSprites[] = {"Images/UI/StageFail"};

template <class T>
engine::ComponentRef<T> RefTo(T* component) {
  if (!component) return {};
  return engine::ComponentRef<T>(component, component->GetNode().LifeToken());
}

engine::NodeRef RefTo(engine::Node* node) {
  if (!node) return {};
  return node->Ref();
}

}  // namespace

PlayState* PlayStateOf(engine::World& world) { return GameManager::GetInstance(world); }
PlayState* PlayStateIfAny(engine::World& world) { return GameManager::Create(world); }

void GameManager::OnCreate() {
  Singleton<GameManager>::OnCreate();
  const std::string& active = GetWorld().ActiveSceneName();
  if (active == "GameScene")
    _scene = EChangeScene::GAME;
  else if (active == "StageMapScene")
    _scene = EChangeScene::STAGEMAP;
  else
    _scene = EChangeScene::LODING;
}

void GameManager::OnFirstFrame() {
  // The sign-in runs on its own; only its log line tells how it went.
  GooglePlayManager::GetInstance(GetWorld())->OnLogin();
  _fadeAction = false;
  _notGameOver = false;
  _guestStopTime = false;
  _oneLodingStageMapScene = false;
  _oneStageMapScene = false;
  _oneGameScene = false;
  // The player's sound settings and Relaxed mode as they were left (defaults on a first run).
  const engine::SettingsStore* store = GetWorld().GetServices().settings;
  (store ? KeptSettings::Read(*store) : KeptSettings{}).Apply(GetWorld());
  if (_scene == EChangeScene::LODING) ShowDamagedFileNotice();
}

void GameManager::ShowDamagedFileNotice() {
  // Only the run that found the damage has a kept file to tell of, so the title says it once.
  const engine::SettingsStore* store = GetWorld().GetServices().settings;
  if (!store || !store->MovedAsideFrom()) return;
  const std::string kept = store->MovedAsideFrom()->filename().string();
  const int recovered = store->RecoveredKeys();
  using engine::Fill, engine::Tr;
  // The title screen's banner after a damaged save file: two sentences, wrapped in a strip
  // 1000 units wide and 160 high.
  std::string what;
  if (recovered == 1)
    // TRANSLATORS: first sentence of the title's banner after a damaged save file (wraps).
    what = Tr("Your saved progress was damaged; 1 saved value was recovered.");
  else if (recovered > 1)
    // TRANSLATORS: first sentence of the title's banner after a damaged save file (wraps).
    what = Fill(Tr("Your saved progress was damaged; {count} saved values were recovered."),
                {{"count", std::to_string(recovered)}});
  else
    // TRANSLATORS: first sentence of the title's banner after a damaged save file (wraps).
    what = Tr("Your saved progress was damaged and could not be read; the game starts afresh.");
  // TRANSLATORS: second sentence of that banner; {file} is a file name.
  what += " " + Fill(Tr("The damaged file is kept as {file}"), {{"file", kept}});
  ProgressNotice::Show(GetWorld(), NoticeKind::DamagedFile, what);
}

void GameManager::OnFixedStep() {
  if (_scene == EChangeScene::STAGEMAP) {
    if (!_oneLodingStageMapScene) StageMapFirstEntry();
    if (_oneStageMapScene) {
      _oneStageMapScene = false;
      FadeInOutManager::GetInstance(GetWorld())->FadeOutSuccessInit(false);
    }
  } else if (_scene == EChangeScene::GAME && _oneGameScene) {
    _oneGameScene = false;
    FadeInOutManager::GetInstance(GetWorld())->FadeOutSuccessInit(false);
  }
}

void GameManager::OnFrame() {
  engine::World& world = GetWorld();
  const engine::Input* input = world.GetServices().input;
  if (input == nullptr) return;
  if (input->KeyWentDown(engine::keys::kEscape) || PadAsks(*input, PadAction::Back)) PressBackKey(world);
  if (PadAsks(*input, PadAction::Pause)) PressPauseKey(world);
  PadNavigator::Of(world).Update(world);
}

engine::Node* GameManager::FindStageList(std::string_view belowCanvas) const {
  engine::Node* canvas = GetWorld().Find(kMapCanvas.Name());
  if (!canvas) return nullptr;
  return canvas->FindPath(belowCanvas);
}

// What every way onto the stage map shares: fade in, a fresh guest count and panel root for
// the stage manager, and the map's music.
void GameManager::ArriveAtStageMap() {
  engine::World& world = GetWorld();
  FadeInOutManager* fade = FadeInOutManager::GetInstance(world);
  fade->FadeCameraSetting();
  fade->FadeInStart();
  StageManager* stage = StageManager::GetInstance(world);
  stage->_nowGuest = 0;
  engine::Node* option = world.Find(kOptionCanvas.Name());
  stage->_optionObj = RefTo(option ? option->Child(kStageOptions.Index()) : nullptr);
  SoundManager::GetInstance(world)->PlayBackgroundSound(kMapMusic, true);
}

void GameManager::StageMapFirstEntry() {
  engine::World& world = GetWorld();
  engine::Node* playerNode = world.Find(kMapPlayer.Name());
  _player = RefTo(playerNode ? playerNode->GetComponent<PlayerScript>() : nullptr);

  engine::Node* list0 = FindStageList(kStageList0.Below(kMapCanvas));
  engine::Node* list1 = FindStageList(kStageList1.Below(kMapCanvas));
  if (PlayerScript* player = _player.Get()) {
    // The whole first collection cleared: the next stage to mark is in the second one.
    const bool firstDone = player->_stageMap_0_Count >= SavedProgress::kStage1Length;
    player->NotStageClear(firstDone ? list1 : list0);
    player->StageUpdate(list0, list1);
  }

  _fadeAction = false;
  _gameOver = false;
  _oneLodingStageMapScene = true;

  StageManager::GetInstance(world)->_nowReautation = 0;
  ArriveAtStageMap();
  LogViewerButtonFind();
}

void GameManager::Quit() { GetWorld().RequestQuit(); }

void GameManager::TitleSceneStartButton() {
  FadeInOutManager* fade = FadeInOutManager::GetInstance(GetWorld());
  if (FadeInOut* layer = fade->Fade(); layer && !layer->_fadeInSuccess) layer->_skipFadeIn = true;
  if (_fadeAction) return;
  _fadeAction = true;
  fade->FadeOutStart();
}

void GameManager::TitleSceneBackButton() {
  engine::Node* canvas = GetWorld().Find(kTitleProgressCanvas.Name());
  if (!canvas) return;
  for (std::string_view name : {kTitleBlur.Name(), kTitleLogin.Name()})
    if (engine::Node* child = canvas->FindChild(name)) child->SetActive(false);
}

void GameManager::GameInfoDelete() {
  if (engine::SettingsStore* store = GetWorld().GetServices().settings) SavedProgress::DeleteAll(*store);
}

void GameManager::GameLoad() {
  engine::SettingsStore* store = GetWorld().GetServices().settings;
  if (store) {
    _loaded = SavedProgress::Load(*store);
  }
  _playerSoundMuteSave = SoundManager::GetInstance(GetWorld())->BackgroundMute();
}

void GameManager::SaveAndLoadMethod() {
  IngredientDataLoad();
  LoadAllSound();
  LoadAllSprite();
}

void GameManager::LoadAllSound() {
  ResourceManager* cache = ResourceManager::GetInstance(GetWorld());
  for (const char* path : kPreloadedSounds) (void)cache->GetAudioClipForKey(path, true);
}

void GameManager::LoadAllSprite() {
  ResourceManager* cache = ResourceManager::GetInstance(GetWorld());
  for (const char* path : kPreloadedSprites) (void)cache->GetSpriteClipForKey(path, true);
}

void GameManager::ChangeStageSceneMethod() {
  engine::World& world = GetWorld();
  _oneGameScene = true;
  _scene = EChangeScene::GAME;
  FadeInOutManager* fade = FadeInOutManager::GetInstance(world);
  fade->FadeCameraSetting();
  if (FadeInOut* layer = fade->Fade()) layer->FastSkipFadeIn();
  if (!_player) {
    engine::Node* playerNode = world.Find(kMapPlayer.Name());
    _player = RefTo(playerNode ? playerNode->GetComponent<PlayerScript>() : nullptr);
  }
  if (PlayerScript* player = _player.Get()) player->UICanvasFind();
  StageManager::GetInstance(world)->_nowReautation = 0;
  SoundManager::GetInstance(world)->PlayBackgroundSound(kStageMusic, true);
  _particleM = RefTo(world.Find(kParticles.Name()));
}

void GameManager::ChangeGameSceneMethod() {
  engine::World& world = GetWorld();
  _gameOver = false;
  _oneStageMapScene = true;
  _scene = EChangeScene::STAGEMAP;
  StageManager::GetInstance(world)->_nowReautation = 0;
  ArriveAtStageMap();
}

void GameManager::ChangeLodingSceneMethod() {
  engine::World& world = GetWorld();
  _gameOver = false;
  _scene = EChangeScene::STAGEMAP;
  engine::Node* playerNode = world.Find(kMapPlayer.Name());
  _player = RefTo(playerNode ? playerNode->GetComponent<PlayerScript>() : nullptr);
  ArriveAtStageMap();
}

void GameManager::LogViewerButtonFind() {
  if (_scene != EChangeScene::STAGEMAP && _scene != EChangeScene::GAME) return;
  const std::string_view buttonPath = _scene == EChangeScene::GAME ? kGameLogViewerButton.Below(kOptionCanvas)
                                                                   : kMapLogViewerButton.Below(kOptionCanvas);
  if (!_logViewerButton) {
    engine::Node* canvas = GetWorld().Find(kOptionCanvas.Name());
    engine::Node* holder = canvas ? canvas->FindPath(buttonPath) : nullptr;
    _logViewerButton = RefTo(holder ? holder->GetComponent<engine::Button>() : nullptr);
  }
  // Once per scene entry: the button is new with every scene.
  if (engine::Button* button = _logViewerButton.Get()) button->AddListener([this] { OnClickLogViewer(); });
}

void GameManager::OnClickLogViewer() {
  // The scene's own viewer; the cached one goes with its scene and is looked up again.
  if (!_logViewerObj) _logViewerObj = RefTo(GetWorld().Find(kLogViewer.Name()));
  engine::Node* viewer = _logViewerObj.Get();
  if (!viewer) return;
  if (viewer->ActiveSelf()) {
    viewer->SetActive(false);
  } else {
    viewer->SetActive(true);
    if (auto* panel = viewer->GetComponent<engine::LogViewer>()) panel->Show();
  }
}

void GameManager::IngredientDataLoad() {
  _listIngredient = {};
  JsonManager::GetInstance(GetWorld())->JsonLoad(_listIngredient, kIngredientDataPath, kIngredientDataClass);
}

bool GameManager::IngredientDataSave() {
  JsonManager* json = JsonManager::GetInstance(GetWorld());
  json->JsonInit(kIngredientDataPath, kIngredientDataClass);
  for (const STIngredientData& record : IngredientCatalogueTable()) json->JsonInfo(record);
  return json->JsonSave();
}

}  // namespace game
