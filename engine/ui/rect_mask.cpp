/*
 * Works out the clip window of a mask by mapping its node's rectangle to the screen and taking the
 * bounding box.
 */
#include "engine/ui/rect_mask.h"

#include <algorithm>

#include "engine/draw/quad_painter.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace engine {

std::optional<RectF> RectMask::ScreenRect(const ScreenMapping& mapping) const {
  const auto* rect = GetNode().GetComponent<RectTransform>();
  if (rect == nullptr) return std::nullopt;
  const NodeRect r = rect->LocalRect();
  const QuadPainter painter(GetNode().WorldMatrix(), mapping);
  // All four corners are needed: on a turned node two opposite ones would not bound the rectangle.
  const Vec2 corners[] = {painter.ToScreen({r.x, r.y}), painter.ToScreen({r.x + r.w, r.y}),
                          painter.ToScreen({r.x, r.y + r.h}), painter.ToScreen({r.x + r.w, r.y + r.h})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return RectF{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
