/*
 * Takes the node's width scale and rotation once, then works out each frame's width from those,
 * not from the previous frame's.
 */
#include "game/shell/rotate.h"

#include <cmath>
#include <numbers>

#include "engine/scene/node.h"

namespace game {

void Rotate::OnFirstFrame() {
  engine::Node& node = GetNode();
  angle = {0.0f, 0.0f, node.LocalRotation()};
  baseScaleX_ = node.LocalScale().x;
}

void Rotate::OnFrame() {
  angle[1] += DeltaTime() * kDegreesPerSecond;
  angle[1] = std::fmod(angle[1], 360.0f);  // keeps precision over a long stage
  engine::Node& node = GetNode();
  const float turn = std::cos(angle[1] * std::numbers::pi_v<float> / 180.0f);
  // 60 degrees gives half the base width, 90 none, 180 the full width mirrored.
  node.SetLocalScale({baseScaleX_ * turn, node.LocalScale().y});
  node.SetLocalRotation(angle[2]);
}

}  // namespace game
