#pragma once
// What the map's two page steppers (the stage pages and the truck garage) share about their
// paging strips: the glide, the page width and the arrows.
#include "engine/core/vec2.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace game {

// One frame of the glide: the strip's local position eases towards (targetX, 0) by the factor
// (elapsed time x rate). Returns true once the strip is within `arriveDistance` of the target.
[[nodiscard]] bool GlideStripStep(engine::Node& strip, float targetX, float elapsed, float rate, float arriveDistance);

// The linear blend of a and b by t, t clamped to 0..1 (a frame longer than 1/rate lands at once).
[[nodiscard]] engine::Vec2 LerpClamped(engine::Vec2 a, engine::Vec2 b, float t);

// The width of one of the `count` pages laid out along `list` (0 without a list or pages).
[[nodiscard]] float PageWidth(const engine::RectTransform* list, int count);

// The arrows for `page` of minPage..maxPage: no left arrow on the first page, no right arrow on
// the last, both in between. Either arrow may be missing.
void ShowPageArrows(engine::Node* left, engine::Node* right, int page, int minPage, int maxPage);

}  // namespace game
