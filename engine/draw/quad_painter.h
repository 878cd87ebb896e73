#pragma once
// Draws rectangles given in a node's own space (y up, relative to its origin) on screen,
// through the node's world transform and a camera. Rotation and uniform or mirrored scale come
// through; a skewing parent (rotated non-uniform scale) is drawn without the skew.
// Cost: one atan2 and sqrt to set up per node, then a few multiplications and at most one
// DrawTexture per rectangle; rectangles wholly outside the viewport are skipped.
#include "engine/core/vec2.h"
#include "engine/draw/screen_mapping.h"
#include "engine/render/color.h"

namespace engine {

class RenderTarget;
class Texture;

// A rectangle in a node's own space (local units, y up): (x, y) is its lower-left corner.
struct NodeRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};

// A part of a rectangle in 0..1 of its size, u to the right, v upwards.
struct QuadPart {
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 1.0f;
  float v1 = 1.0f;
};

// How a quad shows its texture: mirrored along x or y; with `sampleWhole` the whole texture is
// stretched over the part drawn instead of the same part of it (plain colour quads).
struct QuadStyle {
  bool flipX = false;
  bool flipY = false;
  bool sampleWhole = false;
};

class QuadPainter {
 public:
  QuadPainter(const Affine2& world, const ScreenMapping& mapping);

  [[nodiscard]] Vec2 ToScreen(Vec2 local) const { return mapping_.ToScreen(world_.Apply(local)); }
  // Screen pixels per local unit along the node's x and y (y negative when mirrored).
  [[nodiscard]] float PixelsPerUnitX() const { return pxX_; }
  [[nodiscard]] float PixelsPerUnitY() const { return pxY_; }

  // False when `rect` lies wholly outside the viewport, so a caller can skip finding a texture
  // for it (an off-screen picture would otherwise still be rasterised at its size).
  [[nodiscard]] bool MayShow(const NodeRect& rect) const;
  // Draws `part` of `rect` showing `texture` as `style` says.
  void Paint(RenderTarget& target, const Texture& texture, const NodeRect& rect, const QuadPart& part, Color tint,
             QuadStyle style = {}) const;
  // A rectangle in screen pixels centred on `centre`, `length` long along `angleDegrees`
  // (clockwise on screen) and `thickness` across, stretched from the whole texture.
  static void PaintBar(RenderTarget& target, const Texture& texture, const RectF& viewport, Vec2 centre, float length,
                       float thickness, float angleDegrees, Color tint);

 private:
  const Affine2& world_;
  const ScreenMapping& mapping_;
  float angle_ = 0.0f;  // SDL's clockwise degrees
  float cos_ = 1.0f, sin_ = 0.0f;
  float pxX_ = 1.0f, pxY_ = 1.0f;
};

// True when the screen rectangle centred on `centre`, `w` x `h` turned by `angleDegrees`, can
// touch `viewport`.
[[nodiscard]] bool MayTouch(const RectF& viewport, Vec2 centre, float w, float h, float cosA, float sinA);

}  // namespace engine
