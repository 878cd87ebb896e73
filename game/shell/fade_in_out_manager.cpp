/*
 * Builds the black layer over the screen and passes fade requests from the rest of the game to the
 * FadeInOut on its first child. OnCreate completes whatever the scene supplied, resets the image
 * to opaque black and keeps a reference to its fade; OnFirstFrame then picks how the screen is
 * uncovered from the current scene. Later requests go through that one reference and do nothing to
 * the fade when it is empty. The message text runs separately, on the countdown in _time.
 */
#include "game/shell/fade_in_out_manager.h"

#include "engine/draw/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/play_state.h"
#include "game/core/scene_lookups.h"

namespace game {

namespace {
constexpr const char* kFadeCameraName = "Fade Camera";
constexpr const char* kTextName = "Text";
// Every scene carries the fade camera and the fade layer (its image first); the title also a text.
BUNSTACK_SCENE_LOOKUP(kFadeCamera, kInTitle | kInStageMap | kInGame, kFadeCameraName);
BUNSTACK_SCENE_LOOKUP(kFadeImage, kInTitle | kInStageMap | kInGame, "FadeInOutManager/FadeImage", 0);
BUNSTACK_SCENE_LOOKUP(kTitleFadeText, kInTitle, "FadeInOutManager/Text");
// Larger than any phone screen in canvas units, so the black covers letterboxing too.
constexpr engine::Vec2 kFadeSize{1500.0f, 2500.0f};
// Above every other overlay canvas of the game.
constexpr int kFadeSortingOrder = 1000;

DataCollection::EChangeScene CurrentScene(engine::World& world) { return PlayStateOf(world)->_scene; }
}  // namespace

void FadeInOutManager::BuildLayer() {
  engine::World& world = GetWorld();
  engine::Node& self = GetNode();
  engine::Canvas* canvas = self.GetComponent<engine::Canvas>();
  if (!canvas) {
    canvas = &self.AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kFadeSortingOrder);
  }
  // Always an overlay, whatever the scene says: the black must cover every camera and every
  // other overlay, or a scene change would show through.
  canvas->SetMode(engine::Canvas::RenderMode::Overlay);
  // The image must be made before the text, because OnCreate takes child 0 as the fade image. A
  // layer that already has children gets no new image, even if its first child lacks one.
  if (self.ChildCount() == 0) {
    engine::Node& image = world.CreateNode("FadeImage", &self);
    image.AddComponent<engine::RectTransform>();
    image.AddComponent<engine::Image>();
    image.AddComponent<FadeInOut>();
  }
  // Looked up by name, so a scene's own text is kept; a new one stays hidden until TextActiveTrue
  // shows it.
  if (!self.FindChild(kTextName)) {
    engine::Node& text = world.CreateNode(kTextName, &self);
    text.AddComponent<engine::RectTransform>().SetSizeDelta({1000.0f, 200.0f});
    engine::Text& label = text.AddComponent<engine::Text>();
    label.SetColor(engine::Color{255, 255, 255, 255});
    text.SetActive(false);
  }
}

void FadeInOutManager::OnCreate() {
  Singleton<FadeInOutManager>::OnCreate();
  // A duplicate leaves before it builds or recolours anything, so its _fadeInOut stays empty.
  if (IsDuplicate()) return;
  BuildLayer();
  engine::Node* first = GetNode().Child(0);
  if (!first) return;
  engine::Image* image = first->GetComponent<engine::Image>();
  if (image) {
    // Opaque from the start, so the scene stays covered until OnFirstFrame starts the fade-in or
    // clears the black.
    image->SetColor(engine::Color{0, 0, 0, 255});
    image->SetRaycastTarget(false);
  }
  first->SetLocalScale({1.0f, 1.0f});
  if (auto* rect = first->GetComponent<engine::RectTransform>()) {
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta(kFadeSize);
    rect->SetAnchoredPosition({0.0f, 0.0f});
  }
  if (FadeInOut* fade = first->GetComponent<FadeInOut>()) {
    _fadeInOut = engine::ComponentRef<FadeInOut>(fade, first->LifeToken());
    fade->_uiImage =
        image ? engine::ComponentRef<engine::Image>(image, first->LifeToken()) : engine::ComponentRef<engine::Image>();
  }
}

void FadeInOutManager::OnFirstFrame() {
  switch (CurrentScene(GetWorld())) {
    case DataCollection::EChangeScene::LODING:
    case DataCollection::EChangeScene::STAGEMAP:
      FadeInStart();
      break;
    case DataCollection::EChangeScene::GAME:
      if (FadeInOut* fade = Fade()) fade->FastSkipFadeIn();
      break;
  }
}

void FadeInOutManager::OnFrame() {
  // Zero means no message is counting down, so the text is looked up only when one runs out.
  if (_time <= 0.0f) return;
  _time -= DeltaTime();
  if (_time <= 0.0f) {
    if (engine::Node* text = GetNode().FindChild(kTextName)) text->SetActive(false);
    _time = 0.0f;
  }
}

void FadeInOutManager::TextActiveTrue(std::string debugLog) {
  engine::Node* text = GetNode().FindChild(kTextName);
  if (!text) return;
  text->SetActive(true);
  if (auto* label = text->GetComponent<engine::Text>()) label->SetText(std::move(debugLog));
  // Each message restarts the full time: one sent 3 seconds into another stays for 5 more. Without
  // a text child the countdown never starts.
  _time = kMessageSeconds;
}

void FadeInOutManager::FadeCameraSetting() {
  engine::World& world = GetWorld();
  engine::Canvas* canvas = GetNode().GetComponent<engine::Canvas>();
  engine::Node* cameraNode = world.Find(kFadeCameraName);
  // Without a fade camera the layer keeps following the main camera rather than vanish.
  if (!canvas || !cameraNode || !cameraNode->GetComponent<engine::Camera>()) return;
  canvas->SetCameraName(kFadeCameraName);
}

void FadeInOutManager::OnFade(void (FadeInOut::*step)()) {
  if (FadeInOut* fade = Fade()) (fade->*step)();
}

// Only marks the request: a skip flag set here waits for the running fade's next step, while the
// FastSkip calls through OnFade act at once.
void FadeInOutManager::SetFadeFlag(bool FadeInOut::*flag, bool value) {
  if (FadeInOut* fade = Fade()) fade->*flag = value;
}

void FadeInOutManager::FadeInStart() { OnFade(&FadeInOut::FadeIn); }
void FadeInOutManager::SkipFadeInStart() { SetFadeFlag(&FadeInOut::_skipFadeIn, true); }
void FadeInOutManager::FastSkipFadeInStart() { OnFade(&FadeInOut::FastSkipFadeIn); }
void FadeInOutManager::FadeInSuccessInit(bool init) { SuccessInit(&FadeInOut::_fadeInSuccess, init); }

void FadeInOutManager::FadeOutStart() { OnFade(&FadeInOut::FadeOut); }
void FadeInOutManager::SkipFadeOutStart() { SetFadeFlag(&FadeInOut::_skipFadeOut, true); }
void FadeInOutManager::FastSkipFadeOutStart() { OnFade(&FadeInOut::FastSkipFadeOut); }
void FadeInOutManager::FadeOutSuccessInit(bool init) { SuccessInit(&FadeInOut::_fadeOutSuccess, init); }

// _fadeAction is cleared even when the layer is missing. While it is set, OptionManager's CanPause
// and GetOutButton refuse, so leaving it set would keep the player from pausing or leaving the
// stage.
void FadeInOutManager::SuccessInit(bool FadeInOut::*success, bool init) {
  SetFadeFlag(success, init);
  PlayStateOf(GetWorld())->_fadeAction = false;
}

}  // namespace game
