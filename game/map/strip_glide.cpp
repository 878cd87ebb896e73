#include "game/map/strip_glide.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace game {

engine::Vec2 LerpClamped(engine::Vec2 a, engine::Vec2 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

bool GlideStripStep(engine::Node& strip, float targetX, float elapsed, float rate, float arriveDistance) {
  const engine::Vec2 target{targetX, 0.0f};
  strip.SetLocalPosition(LerpClamped(strip.LocalPosition(), target, elapsed * rate));
  return (strip.LocalPosition() - target).Length() < arriveDistance;
}

}  // namespace game
