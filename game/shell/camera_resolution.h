#pragma once
// Keeps the game's 9:16 picture whole on any screen: on its first frame it narrows its camera's
// viewport, with black bars above and below on narrower screens and left and right on wider ones.
#include <string_view>

#include "engine/draw/camera.h"
#include "engine/scene/component.h"

namespace game {

class CameraResolution : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CameraResolution";
  static constexpr float kAspect = 9.0f / 16.0f;

  void OnFirstFrame() override;

  // The viewport for a screen of that size; the two values it does not fit keep `current`'s.
  [[nodiscard]] static engine::Viewport Fit(float screenWidth, float screenHeight, engine::Viewport current);
};

}  // namespace game
