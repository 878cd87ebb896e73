#include "engine/draw/quad_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine {

namespace {
constexpr float kDegrees = 180.0f / 3.14159265358979f;

// Float noise from the world-to-screen maths (49.99998) would make a rectangle bleed into the
// pixel row before it; real sub-pixel positions are left alone.
float Snap(float v) {
  const float r = std::round(v);
  return std::fabs(v - r) < 1e-3f ? r : v;
}
}  // namespace

bool MayTouch(const RectF& viewport, Vec2 centre, float w, float h, float cosA, float sinA) {
  const float ex = 0.5f * (std::fabs(cosA) * w + std::fabs(sinA) * h);
  const float ey = 0.5f * (std::fabs(sinA) * w + std::fabs(cosA) * h);
  return centre.x + ex >= viewport.x && centre.x - ex <= viewport.x + viewport.w && centre.y + ey >= viewport.y &&
         centre.y - ey <= viewport.y + viewport.h;
}

QuadPainter::QuadPainter(const Affine2& world, const ScreenMapping& mapping) : world_(world), mapping_(mapping) {
  const float sx = std::sqrt(world.a * world.a + world.b * world.b);
  const float det = world.a * world.d - world.b * world.c;
  if (sx > 0.0f) {
    cos_ = world.a / sx;
    sin_ = world.b / sx;
    angle_ = -std::atan2(world.b, world.a) * kDegrees;
  }
  pxX_ = sx * mapping.pixelsPerUnit;
  pxY_ = (sx > 0.0f ? det / sx : 0.0f) * mapping.pixelsPerUnit;
}

bool QuadPainter::MayShow(const NodeRect& rect) const {
  const float w = rect.w * pxX_, h = rect.h * std::fabs(pxY_);
  const Vec2 c = ToScreen({rect.x + 0.5f * rect.w, rect.y + 0.5f * rect.h});
  return MayTouch(mapping_.viewport, c, std::fabs(w), h, cos_, sin_);
}

void QuadPainter::Paint(RenderTarget& target, const Texture& texture, const NodeRect& rect, const QuadPart& part,
                        Color tint, QuadStyle style) const {
  const auto [flipX, flipY, sampleWhole] = style;
  const float w = (part.u1 - part.u0) * rect.w * pxX_;
  const float h = (part.v1 - part.v0) * rect.h * std::fabs(pxY_);
  if (!(w > 0.0f) || !(h > 0.0f) || tint.a == 0) return;
  const Vec2 localCentre{rect.x + 0.5f * (part.u0 + part.u1) * rect.w, rect.y + 0.5f * (part.v0 + part.v1) * rect.h};
  const Vec2 c = ToScreen(localCentre);
  if (!MayTouch(mapping_.viewport, c, w, h, cos_, sin_)) return;

  DrawOptions options;
  options.angleDegrees = angle_;
  options.tint = tint;
  options.flipX = flipX;
  options.flipY = flipY != (pxY_ < 0.0f);  // a mirrored node shows its picture upside down
  const bool whole = part.u0 <= 0.0f && part.v0 <= 0.0f && part.u1 >= 1.0f && part.v1 >= 1.0f;
  if (!sampleWhole && !whole) {
    // Texture rows run downwards; a flipped picture takes its part from the other side.
    const float x0 = flipX ? 1.0f - part.u1 : part.u0;
    const float y0 = flipY ? part.v0 : 1.0f - part.v1;
    options.sourceFraction = RectF{x0, y0, part.u1 - part.u0, part.v1 - part.v0};
  }
  const float x0 = Snap(c.x - 0.5f * w), y0 = Snap(c.y - 0.5f * h);
  const RectF dst{x0, y0, Snap(c.x + 0.5f * w) - x0, Snap(c.y + 0.5f * h) - y0};
  if (sampleWhole && std::fabs(angle_) < 0.01f) {
    // A plain colour that is not turned is a filled rectangle: the software renderer fills a
    // rectangle an order of magnitude faster than it stretches and blends a texture over it
    // (a translucent full-screen cover cost ten milliseconds as a texture). Only the part on
    // the viewport is filled.
    const RectF& v = mapping_.viewport;
    const float fx0 = std::max(dst.x, v.x), fy0 = std::max(dst.y, v.y);
    const float fx1 = std::min(dst.x + dst.w, v.x + v.w), fy1 = std::min(dst.y + dst.h, v.y + v.h);
    if (fx1 > fx0 && fy1 > fy0) target.FillRect(RectF{fx0, fy0, fx1 - fx0, fy1 - fy0}, tint);
    return;
  }
  target.DrawTexture(texture, dst, options);
}

void QuadPainter::PaintBar(RenderTarget& target, const Texture& texture, const RectF& viewport, Vec2 centre,
                           float length, float thickness, float angleDegrees, Color tint) {
  const float r = angleDegrees / kDegrees;
  if (!MayTouch(viewport, centre, length, thickness, std::cos(r), std::sin(r))) return;
  DrawOptions options;
  options.angleDegrees = angleDegrees;
  options.tint = tint;
  target.DrawTexture(texture, RectF{centre.x - 0.5f * length, centre.y - 0.5f * thickness, length, thickness}, options);
}

}  // namespace engine
