#include "game/shell/fade_in_out.h"

#include <cmath>

#include "engine/scene/world.h"
#include "game/core/flow_calls.h"
#include "game/core/play_state.h"
#include "game/shell/c_scene_manager.h"

namespace game {

namespace {
// Opacity moves in hundredths, counted as whole steps so the float never drifts past an end.
constexpr int kSteps = 100;
constexpr float kStepSeconds = 0.01f;

// Loads `scene`, then runs the game manager's entry work for it and finds the scene's log
// viewer button. The completion looks the game manager up again: it runs after the old scene
// is gone.
void ChangeSceneWithEntryWork(cSceneManager& scenes, engine::World& world, const char* scene,
                              DataCollection::EChangeScene entered) {
  scenes.ChangeScene(
      scene, [&world, entered] { flow::EnterScene(world, entered); }, 0.0f, LoadSceneMode::Single);
}
}  // namespace

void FadeInOut::SetAlpha(float alpha) {
  engine::Image* image = _uiImage.Get();
  if (!image) return;
  const float clamped = std::fmin(std::fmax(alpha, 0.0f), 1.0f);
  image->SetColor(engine::Color{0, 0, 0, static_cast<std::uint8_t>(std::lround(clamped * 255.0f))});
}

void FadeInOut::FadeIn() { TakeOver(false); }

void FadeInOut::FadeOut() { TakeOver(true); }

void FadeInOut::TakeOver(bool toBlack) {
  // One fade at a time: the new one stops the running one and goes on from the opacity on
  // screen, so the screen never jumps. A skip request made of the stopped fade, or left over
  // from an earlier one, is dropped with it.
  StopSequence(_running);
  _skipFadeIn = false;
  _skipFadeOut = false;
  const engine::Image* image = _uiImage.Get();
  const int from =
      image ? static_cast<int>(std::lround(image->GetColor().a * kSteps / 255.0f)) : (toBlack ? 0 : kSteps);
  // 0 when it ended in its first run: then there is nothing to stop later.
  if (const engine::SequenceId id =
          StartSequence(toBlack ? "FadeInOut.FadeOut" : "FadeInOut.FadeIn", FadeSequence(toBlack, from)))
    _running = id;
}

void FadeInOut::FastSkipFadeIn() { SetAlpha(0.0f); }

void FadeInOut::FastSkipFadeOut() { SetAlpha(1.0f); }

engine::Sequence FadeInOut::FadeSequence(bool toBlack, int from) {
  bool& skip = toBlack ? _skipFadeOut : _skipFadeIn;
  for (int step = from; toBlack ? step <= kSteps : step >= 0; step += toBlack ? 1 : -1) {
    SetAlpha(static_cast<float>(step) / kSteps);
    if (skip) {
      skip = false;
      break;
    }
    co_await engine::Wait{kStepSeconds};
  }
  SetAlpha(toBlack ? 1.0f : 0.0f);
  _running = 0;
  (toBlack ? _fadeOutSuccess : _fadeInSuccess) = true;
  if (toBlack) RequestNextScene();
}

void FadeInOut::RequestNextScene() {
  engine::World& world = GetWorld();
  PlayState& gm = *PlayStateOf(world);
  cSceneManager& scenes = *cSceneManager::GetInstance(world);
  using DataCollection::EChangeScene;
  // The completions look the game manager up again: they run after the old scene is gone.
  switch (gm._scene) {
    case EChangeScene::LODING: {
      engine::ComponentRef<FadeInOut> self(this, GetNode().LifeToken());
      flow::LoadProgressAndAssets(world);
      scenes.ChangeScene(
          "StageMapScene",
          [self, &world] {
            PlayStateOf(world)->_scene = EChangeScene::STAGEMAP;
            if (FadeInOut* fade = self.Get()) fade->_fadeInSuccess = false;
          },
          0.0f, LoadSceneMode::Single);
      break;
    }
    case EChangeScene::STAGEMAP:
      ChangeSceneWithEntryWork(scenes, world, "GameScene", EChangeScene::GAME);
      break;
    case EChangeScene::GAME:
      ChangeSceneWithEntryWork(scenes, world, "StageMapScene", EChangeScene::STAGEMAP);
      break;
  }
}

}  // namespace game
