/*
 * Runs the loading bar as a sequence, one step a frame. StartLoading empties the bar and starts
 * Loading, which loads the assets once, raises the fill and asks for the map when it is full.
 */
#include "game/shell/loding_script.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/flow_calls.h"
#include "game/shell/c_scene_manager.h"

namespace game {

void LodingScript::OnCreate() {
  if (engine::Image* bar = GetNode().GetComponent<engine::Image>())
    _progressbar = engine::ComponentRef<engine::Image>(bar, GetNode().LifeToken());
}

void LodingScript::StartLoading() {
  if (engine::Image* bar = _progressbar.Get()) bar->SetFillAmount(0.0f);
  StartSequence("LodingScript.Loading", Loading());
}

engine::Sequence LodingScript::Loading() {
  co_await engine::NextFrame();
  float elapsed = 0.0f;
  bool loaded = false;
  while (true) {
    co_await engine::NextFrame();
    elapsed += DeltaTime();
    if (!loaded) {
      loaded = true;
      flow::LoadAssets(GetWorld());
    }
    engine::Image* bar = _progressbar.Get();
    const float fill = bar ? bar->FillAmount() : 0.0f;
    // Closes a share of the remaining gap: fill 0.5 at 0.25 s gives 0.625, and from one second on
    // the share is 1. Without a bar, fill stays 0 and next follows the elapsed time, so the scene
    // still changes.
    const float next = fill + (1.0f - fill) * std::min(elapsed, 1.0f);
    if (bar) bar->SetFillAmount(next);
    if (next >= 1.0f) {
      cSceneManager::GetInstance(GetWorld())
          ->ChangeScene("StageMapScene", cSceneManager::CallBack{}, 0.0f, LoadSceneMode::Single);
      co_return;
    }
  }
}

}  // namespace game
