/*
 * Holds the stateless arithmetic and arrow switching for paging strips; callers keep the page and
 * target.
 */
#include "game/map/strip_glide.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"

namespace game {

engine::Vec2 LerpClamped(engine::Vec2 a, engine::Vec2 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}

// At rate 5 a frame of 0.016 s covers 0.08 of the way, so 1143 units shrink to about 1051.6. The y
// also eases to 0 and counts towards arrival.
bool GlideStripStep(engine::Node& strip, float targetX, float elapsed, float rate, float arriveDistance) {
  const engine::Vec2 target{targetX, 0.0f};
  strip.SetLocalPosition(LerpClamped(strip.LocalPosition(), target, elapsed * rate));
  return (strip.LocalPosition() - target).Length() < arriveDistance;
}

float PageWidth(const engine::RectTransform* list, int count) {
  return list && count > 0 ? list->Size().x / static_cast<float>(count) : 0.0f;
}

void ShowPageArrows(engine::Node* left, engine::Node* right, int page, int minPage, int maxPage) {
  const auto show = [](engine::Node* arrow, bool shown) {
    if (arrow) arrow->SetActive(shown);
  };
  // A page outside the limits matches no branch and leaves both arrows unchanged.
  if (page == minPage) {
    show(left, false);
    show(right, true);
  } else if (page == maxPage) {
    show(right, false);
    show(left, true);
  } else if (page > minPage && page < maxPage) {
    show(left, true);
    show(right, true);
  }
}

}  // namespace game
