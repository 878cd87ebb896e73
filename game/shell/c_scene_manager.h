#pragma once
// The scene changer: loads a scene in place of the loaded ones and runs a completion action once
// the load has finished. It survives scene changes, so the sequence it runs outlives the old scene.
#include <functional>
#include <string>
#include <string_view>

#include "engine/sequence/sequence.h"
#include "game/core/singleton.h"

namespace game {

enum class LoadSceneMode { Single, Additive };

class cSceneManager : public Singleton<cSceneManager> {
 public:
  static constexpr std::string_view kTypeName = "cSceneManager";
  using CallBack = std::function<void()>;

  // Scene names in build order; the index overload reads its name from here.
  [[nodiscard]] static const std::string& ScenePathByBuildIndex(int sceneIndex);

  // The delay and the mode are accepted but unused: a change always replaces every loaded scene
  // at once.
  void ChangeScene(int sceneIndex, CallBack callBack, float delay = 0.0f, LoadSceneMode mode = LoadSceneMode::Single);
  void ChangeScene(const std::string& sceneName, CallBack callBack, float delay = 0.0f,
                   LoadSceneMode mode = LoadSceneMode::Single);
  // Polls the engine's load once per frame and calls callBack once, on the first poll that finds
  // it done (never when the load failed: the old scene is still there).
  engine::Sequence DoChangeScene(std::string sceneName, CallBack callBack, float delay, LoadSceneMode mode);
  // The same load without a completion action (start it with StartSequence).
  engine::Sequence LoadScene(std::string sceneName);
  // True when the active scene is called sceneName (exact, case-sensitive).
  [[nodiscard]] bool GetSceneName(const std::string& sceneName) const;
};

}  // namespace game
