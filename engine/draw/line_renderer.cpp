/*
 * Draws the polyline in one pass over the points, carrying each segment's screen end over as the
 * next one's start, so neighbouring bars meet at exactly the same point.
 */
#include "engine/draw/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/draw_context.h"
#include "engine/draw/quad_painter.h"
#include "engine/scene/node.h"

namespace engine {

void LineRenderer::Paint(const DrawContext& context) {
  if (points_.size() < 2 || context.solid == nullptr || color_.a == 0) return;
  const Affine2& world = GetNode().WorldMatrix();
  const float thickness = std::max(1.0f, width_ * context.mapping.pixelsPerUnit);
  // Closing needs three points, since with two the closing bar would cover the first again. Four
  // looped points give 4 segments, the last (i = 4) wrapping to point 0; left open they give 3.
  const std::size_t segments = loop_ && points_.size() > 2 ? points_.size() : points_.size() - 1;
  Vec2 from = context.mapping.ToScreen(world.Apply(points_[0]));
  for (std::size_t i = 1; i <= segments; ++i) {
    const Vec2 to = context.mapping.ToScreen(world.Apply(points_[i % points_.size()]));
    const Vec2 d = to - from;
    const float length = d.Length();
    if (length > 0.0f) {
      // Screen y runs down, so atan2 of the screen vector is already SDL's clockwise angle.
      const float angle = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
      QuadPainter::PaintBar(*context.target, *context.solid, context.mapping.viewport, (from + to) * 0.5f, length,
                            thickness, angle, color_);
    }
    from = to;
  }
}

}  // namespace engine
