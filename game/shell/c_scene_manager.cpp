/*
 * Turns a scene index or name into a load, waits for it in a sequence and then runs the caller's
 * action. The index overload of ChangeScene goes through the name overload, and that one and
 * LoadScene both end in DoChangeScene, the one place that asks the world to load.
 */
#include "game/shell/c_scene_manager.h"

#include <array>
#include <utility>

#include "engine/scene/world.h"

namespace game {

namespace {
// Build order of the scenes: the title (any other name counts as the loading scene), the map, a stage.
const std::array<std::string, 3> kBuildScenes = {"LodingScene", "StageMapScene", "GameScene"};
}  // namespace

const std::string& cSceneManager::ScenePathByBuildIndex(int sceneIndex) {
  static const std::string kNone;
  // Valid indices are 0 to 2; -1 or 3 gives the empty name, a static so that the returned
  // reference stays valid.
  if (sceneIndex < 0 || static_cast<std::size_t>(sceneIndex) >= kBuildScenes.size()) return kNone;
  return kBuildScenes[static_cast<std::size_t>(sceneIndex)];
}

void cSceneManager::ChangeScene(int sceneIndex, CallBack callBack, float delay, LoadSceneMode mode) {
  ChangeScene(ScenePathByBuildIndex(sceneIndex), std::move(callBack), delay, mode);
}

void cSceneManager::ChangeScene(const std::string& sceneName, CallBack callBack, float delay, LoadSceneMode mode) {
  StartSequence("cSceneManager.DoChangeScene " + sceneName, DoChangeScene(sceneName, std::move(callBack), delay, mode));
}

// Name and action are taken by value because the sequence runs on over later frames, after the
// caller's arguments are gone.
engine::Sequence cSceneManager::DoChangeScene(std::string sceneName, CallBack callBack, float /*delay*/,
                                              LoadSceneMode /*mode*/) {
  const auto load = GetWorld().LoadScene(std::move(sceneName));
  while (!load->done) co_await engine::NextFrame();
  if (!load->failed && callBack) callBack();
}

engine::Sequence cSceneManager::LoadScene(std::string sceneName) {
  return DoChangeScene(std::move(sceneName), CallBack{}, 0.0f, LoadSceneMode::Single);
}

bool cSceneManager::GetSceneName(const std::string& sceneName) const {
  return GetWorld().ActiveSceneName() == sceneName;
}

}  // namespace game
