#include "game/shell/fade_in_out.h"

#include <cmath>

#include "engine/scene/world.h"
#include "game/core/game_manager.h"
#include "game/shell/c_scene_manager.h"

namespace game {

namespace {
// Opacity moves in hundredths, counted as whole steps so the float never drifts past an end.
constexpr int kSteps = 100;
constexpr float kStepSeconds = 0.01f;
}  // namespace

void FadeInOut::SetAlpha(float alpha) {
  engine::Image* image = _uiImage.Get();
  if (!image) return;
  const float clamped = std::fmin(std::fmax(alpha, 0.0f), 1.0f);
  image->SetColor(engine::Color{0, 0, 0, static_cast<std::uint8_t>(std::lround(clamped * 255.0f))});
}

void FadeInOut::FadeIn() { StartSequence("FadeInOut.FadeIn", FadeInSequence()); }

void FadeInOut::FadeOut() { StartSequence("FadeInOut.FadeOut", FadeOutSequence()); }

void FadeInOut::FastSkipFadeIn() { SetAlpha(0.0f); }

void FadeInOut::FastSkipFadeOut() { SetAlpha(1.0f); }

engine::Sequence FadeInOut::FadeInSequence() {
  for (int step = kSteps; step >= 0; --step) {
    SetAlpha(static_cast<float>(step) / kSteps);
    if (_skipFadeIn) {
      _skipFadeIn = false;
      break;
    }
    co_await engine::Wait{kStepSeconds};
  }
  SetAlpha(0.0f);
  _fadeInSuccess = true;
}

engine::Sequence FadeInOut::FadeOutSequence() {
  for (int step = 0; step <= kSteps; ++step) {
    SetAlpha(static_cast<float>(step) / kSteps);
    if (_skipFadeOut) {
      _skipFadeOut = false;
      break;
    }
    co_await engine::Wait{kStepSeconds};
  }
  SetAlpha(1.0f);
  _fadeOutSuccess = true;
  RequestNextScene();
}

void FadeInOut::RequestNextScene() {
  engine::World& world = GetWorld();
  GameManager& gm = *GameManager::GetInstance(world);
  cSceneManager& scenes = *cSceneManager::GetInstance(world);
  using DataCollection::EChangeScene;
  // The completions look the game manager up again: they run after the old scene is gone.
  switch (gm._scene) {
    case EChangeScene::LODING: {
      engine::ComponentRef<FadeInOut> self(this, GetNode().LifeToken());
      gm.GameLoad();
      gm.SaveAndLoadMethod();
      scenes.ChangeScene(
          "StageMapScene",
          [self, &world] {
            GameManager::GetInstance(world)->_scene = EChangeScene::STAGEMAP;
            if (FadeInOut* fade = self.Get()) fade->_fadeInSuccess = false;
          },
          0.0f, LoadSceneMode::Single);
      break;
    }
    case EChangeScene::STAGEMAP:
      scenes.ChangeScene(
          "GameScene",
          [&world] {
            GameManager* m = GameManager::GetInstance(world);
            m->ChangeStageSceneMethod();
            m->LogViewerButtonFind();
          },
          0.0f, LoadSceneMode::Single);
      break;
    case EChangeScene::GAME:
      scenes.ChangeScene(
          "StageMapScene",
          [&world] {
            GameManager* m = GameManager::GetInstance(world);
            m->ChangeGameSceneMethod();
            m->LogViewerButtonFind();
          },
          0.0f, LoadSceneMode::Single);
      break;
  }
}

}  // namespace game
