#pragma once
// The toast an achievement shows once, when it is earned: its icon, name and condition on a pill
// across the top of the screen, with a bright sound, for a few seconds. Each toast is a root of
// its own canvas, made by code and freed when it has shown; toasts earned together show one
// after another. Cost: one small tree per toast, a countdown per frame until it has shown.
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class World;
}

namespace game {

struct Achievement;

class AchievementToast : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "AchievementToast";
  static constexpr const char* kObjectName = "AchievementToast";
  static constexpr float kSeconds = 3.5f;

  static void Show(engine::World& world, const Achievement& achievement);
  void OnFrame() override;

  float _wait = 0.0f;  // seconds until it shows (toasts before it in the queue)
  float _left = kSeconds;
};

}  // namespace game
