#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace engine {

NodeRect Graphic::LocalRect() const {
  // Components are never taken off a node, so once found it stays.
  if (rect_ == nullptr) rect_ = GetNode().GetComponent<RectTransform>();
  if (rect_ != nullptr) return rect_->LocalRect();
  return {-50.0f, -50.0f, 100.0f, 100.0f};
}

bool Graphic::Contains(Vec2 screenPx, const ScreenMapping& mapping) const {
  const NodeRect r = LocalRect();
  const Affine2& m = GetNode().WorldMatrix();
  const Vec2 corners[4] = {mapping.ToScreen(m.Apply({r.x, r.y})), mapping.ToScreen(m.Apply({r.x + r.w, r.y})),
                           mapping.ToScreen(m.Apply({r.x + r.w, r.y + r.h})),
                           mapping.ToScreen(m.Apply({r.x, r.y + r.h}))};
  // Inside a convex quad: on the same side of every edge, whichever way round it winds.
  bool anyPositive = false, anyNegative = false;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = corners[i], b = corners[(i + 1) % 4];
    const float cross = (b.x - a.x) * (screenPx.y - a.y) - (b.y - a.y) * (screenPx.x - a.x);
    anyPositive = anyPositive || cross > 0.0f;
    anyNegative = anyNegative || cross < 0.0f;
  }
  return !(anyPositive && anyNegative) && r.w > 0.0f && r.h > 0.0f;
}

Color Graphic::DrawColor() const {
  if (!pressed_) return color_;
  const auto shade = [](std::uint8_t c) { return static_cast<std::uint8_t>(std::lround(c * kPressedShade)); };
  return {shade(color_.r), shade(color_.g), shade(color_.b), color_.a};
}

}  // namespace engine
