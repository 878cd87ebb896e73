#pragma once
// Spins a decoration about its vertical axis at 100 degrees a second. In this flat world a turn
// about the vertical axis shows as the picture's width following the cosine of the angle.
#include <array>
#include <string_view>

#include "engine/scene/component.h"

namespace game {

class Rotate : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "Rotate";
  static constexpr float kDegreesPerSecond = 100.0f;

  std::array<float, 3> angle{};  // Euler angles, degrees: x, y (vertical), z (in the picture)

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float baseScaleX_ = 1.0f;
};

}  // namespace game
