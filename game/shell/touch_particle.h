#pragma once
// The touch effect: a pool of bursts (its children) and a click wherever the player touches, in
// every scene. The first one made lives for the whole run; any later one destroys itself at
// creation. A touch while every burst is still busy plays nothing.
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Camera;
}

namespace game {

// Per-run count of touch effects ever made (what would be a static counter).
struct TouchParticleState {
  int count = 0;
};

class TouchParticle : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TouchParticle";
  static constexpr const char* kClickSound = "Sound/EffectSound/menu_select_1";
  static constexpr float kClickVolume = 0.2f;

  engine::ComponentRef<engine::Camera> _camera;
  engine::Vec2 _mousePosition{};  // last touch, world units
  std::vector<engine::NodeRef> _particleList;
  int index = 0;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // Shows the first idle burst at _mousePosition and plays the click; nothing if all are busy.
  void PlayParticle();

 private:
  engine::Camera* MainCamera();
};

}  // namespace game
