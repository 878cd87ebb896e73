#pragma once
// One frame of a paging strip's glide: the strip's local position eases towards (targetX, 0)
// by the factor (elapsed time x rate), as both page steppers of the map move their strips.
// Returns true once the strip is within `arriveDistance` of the target.
#include "engine/core/vec2.h"

namespace engine {
class Node;
}

namespace game {

[[nodiscard]] bool GlideStripStep(engine::Node& strip, float targetX, float elapsed, float rate, float arriveDistance);

// The linear blend of a and b by t, t clamped to 0..1 (a frame longer than 1/rate lands at once).
[[nodiscard]] engine::Vec2 LerpClamped(engine::Vec2 a, engine::Vec2 b, float t);

}  // namespace game
