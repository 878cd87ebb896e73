#pragma once
// Which button the focus moves to, from the buttons' rectangles on screen alone. Going one way,
// only buttons whose middle lies further that way count; those that overlap the focused one
// across the move (in line with it) come first, the nearest edge to edge, then the rest by a
// distance that counts a step sideways four times a step forward, so the focus goes the way the
// player pushed rather than to a near button far off to the side. No wrapping at the screen's
// edge. Cost: one pass over the rectangles.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/render/screen_geometry.h"

namespace game {

enum class FocusDirection { Up, Down, Left, Right };

// The index in `rects` the focus at `from` moves to going `direction`, or nullopt when none
// lies that way.
[[nodiscard]] std::optional<std::size_t> NextFocus(const std::vector<engine::RectF>& rects, std::size_t from,
                                                   FocusDirection direction);
// The index of the rectangle whose middle is nearest `point`, or nullopt when there is none.
[[nodiscard]] std::optional<std::size_t> NearestFocus(const std::vector<engine::RectF>& rects, engine::Vec2 point);

}  // namespace game
