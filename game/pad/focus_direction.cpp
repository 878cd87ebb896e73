/*
 * Picks a rectangle by geometry alone and keeps no state between calls. NextFocus drops candidates
 * that are not clearly ahead, then scores the rest by one of two formulas; SpanOf lets the same
 * arithmetic serve both axes. NearestFocus needs no starting rectangle and compares squared
 * distances to a point. Both return an index into the caller's vector, and on equal scores the
 * earlier index stays.
 */
#include "game/pad/focus_direction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

engine::Vec2 Middle(const engine::RectF& r) { return {r.x + 0.5f * r.w, r.y + 0.5f * r.h}; }

// The rectangle's span along one axis (x when `horizontal`).
struct Span {
  float lo, hi;
};
Span SpanOf(const engine::RectF& r, bool horizontal) {
  return horizontal ? Span{r.x, r.x + r.w} : Span{r.y, r.y + r.h};
}

// A middle this close counts as level with the focused one, not further along.
constexpr float kLevel = 1.0f;
// A step sideways costs this much more than a step forward (on squared distances).
constexpr float kSidewaysWeight = 4.0f;

}  // namespace

std::optional<std::size_t> NextFocus(const std::vector<engine::RectF>& rects, std::size_t from,
                                     FocusDirection direction) {
  if (from >= rects.size()) return std::nullopt;
  const engine::RectF& here = rects[from];
  const bool horizontal = direction == FocusDirection::Left || direction == FocusDirection::Right;
  // Screen y grows downward, so Down shares the positive sign with Right.
  const float sign = direction == FocusDirection::Right || direction == FocusDirection::Down ? 1.0f : -1.0f;
  const engine::Vec2 m = Middle(here);
  const Span hereAlong = SpanOf(here, horizontal), hereAcross = SpanOf(here, !horizontal);

  std::optional<std::size_t> best;
  bool bestInLine = false;
  float bestScore = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (i == from) continue;
    const engine::RectF& r = rects[i];
    const engine::Vec2 c = Middle(r);
    const float forward = sign * (horizontal ? c.x - m.x : c.y - m.y);
    if (forward <= kLevel) continue;
    const float sideways = std::fabs(horizontal ? c.y - m.y : c.x - m.x);
    const Span along = SpanOf(r, horizontal), across = SpanOf(r, !horizontal);
    // Strict on both ends: spans 0..50 and 50..100 only touch, so they are not in line.
    const bool inLine = across.lo < hereAcross.hi && across.hi > hereAcross.lo;
    // Edge to edge along the move; 0 when they overlap.
    const float gap = std::max(0.0f, sign > 0 ? along.lo - hereAlong.hi : hereAlong.lo - along.hi);
    const float score = inLine ? gap + sideways * 1e-3f : forward * forward + kSidewaysWeight * sideways * sideways;
    if (best && bestInLine && !inLine) continue;
    // An in-line candidate replaces an out-of-line best whatever the scores, so the two scales are
    // never compared.
    if (!best || (inLine && !bestInLine) || score < bestScore) {
      best = i;
      bestInLine = inLine;
      bestScore = score;
    }
  }
  return best;
}

std::optional<std::size_t> NearestFocus(const std::vector<engine::RectF>& rects, engine::Vec2 point) {
  std::optional<std::size_t> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const engine::Vec2 c = Middle(rects[i]);
    const float d = (c.x - point.x) * (c.x - point.x) + (c.y - point.y) * (c.y - point.y);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace game
