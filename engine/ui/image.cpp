/*
 * Draws a node's rectangle as a picture, or as a flat colour when the sprite path is empty. Paint
 * works down from the rectangle: it drops what cannot show, fits the picture's shape, fetches a
 * texture for the size on screen, then cuts the quad to the fill. Straight fills and whole
 * pictures go out as one quad, while a partial radial fill is handed to PaintRadial. CoverColor
 * answers from the same colour, fill and rectangle without drawing.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/draw/draw_context.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/node.h"
#include "engine/ui/named_choice.h"

namespace engine {

namespace {

// The order must match Image::FillMethod, since the index found here is cast straight to that
// enum.
constexpr const char* kMethodNames[] = {"none", "horizontal", "vertical", "radial360"};

// Radial fills are drawn as this many columns, each cut into runs of this many rows.
constexpr int kRadialColumns = 16;
constexpr int kRadialRows = 32;

// A straight fill keeps `amount` of the span from `low` to `high`: the end part when it fills
// from the far end, else the start.
void KeepFilled(float& low, float& high, float amount, bool fromFarEnd) {
  // With amount 0.25 the far end keeps 0.75..1 and the near end keeps 0..0.25.
  if (fromFarEnd)
    low = 1.0f - amount;
  else
    high = amount;
}

}  // namespace

void Image::OnCreate() { picture_.SetPath(sprite_); }

void Image::SetSprite(std::string path) {
  // Must come before the move below, which leaves `path` without its text.
  picture_.SetPath(path);
  sprite_ = std::move(path);
}

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Image::FillMethod Image::GetFillMethod() const {
  // The word is parsed on first use and the index kept, so -1 means not read yet. An unknown word
  // gives 0, which is None.
  if (method_ < 0) method_ = ChoiceIndex(fillMethod_, kMethodNames, "image fill method", "drawing the whole image");
  return static_cast<FillMethod>(method_);
}

void Image::Paint(const DrawContext& context) {
  NodeRect rect = LocalRect();
  const Color tint = DrawColor();
  // The negated comparisons also reject a NaN size.
  if (!(rect.w > 0.0f) || !(rect.h > 0.0f) || tint.a == 0 || context.target == nullptr) return;
  const QuadPainter painter(GetNode().WorldMatrix(), context.mapping);
  if (!painter.MayShow(rect)) return;  // an off-screen picture is not even rasterised
  const bool plain = picture_.Empty();
  if (preserveAspect_ && !plain) {
    // The picture's own shape (a texture may be stretched to the size it is drawn at). A picture
    // that cannot be found draws the placeholder at the placeholder's shape.
    std::optional<PixelSize> own = picture_.NaturalSize(context.textures, context.resources);
    if (!own && context.textures != nullptr) own = context.textures->Placeholder().Size();
    if (own && own->width > 0 && own->height > 0) {
      const float aspect = static_cast<float>(own->width) / static_cast<float>(own->height);
      // A square picture in a 200 x 100 rectangle has aspect 1 against 2, so the width becomes 100
      // and x moves in by 50.
      if (rect.w / rect.h > aspect) {
        const float w = rect.h * aspect;
        rect.x += 0.5f * (rect.w - w);
        rect.w = w;
      } else {
        const float h = rect.w / aspect;
        rect.y += 0.5f * (rect.h - h);
        rect.h = h;
      }
    }
  }
  // Asked for after the aspect fit, so the pixel size is that of the area really drawn.
  const Texture* texture = plain ? context.solid
                                 : picture_.Get(context.textures, context.resources, rect.w * painter.PixelsPerUnitX(),
                                                rect.h * std::fabs(painter.PixelsPerUnitY()));
  if (texture == nullptr || texture->Empty()) return;
  const float amount = std::clamp(fillAmount_, 0.0f, 1.0f);
  QuadPart part;
  switch (GetFillMethod()) {
    case FillMethod::None:
      break;
    case FillMethod::Horizontal:
      KeepFilled(part.u0, part.u1, amount, fillOrigin_ == 1);
      break;
    case FillMethod::Vertical:
      KeepFilled(part.v0, part.v1, amount, fillOrigin_ == 1);
      break;
    case FillMethod::Radial360:
      // A full circle needs no strips and falls through to the single quad.
      if (amount < 1.0f) {
        PaintRadial(context, painter, *texture, rect, tint, plain);
        return;
      }
      break;
  }
  // An amount of 0 leaves an empty span, so nothing is drawn.
  if (part.u1 <= part.u0 || part.v1 <= part.v0) return;
  painter.Paint(*context.target, *texture, rect, part, tint, {.sampleWhole = plain});
}

std::optional<Color> Image::CoverColor(const RectF& screen, const ScreenMapping& mapping) const {
  const Color color = DrawColor();
  if (!picture_.Empty() || color.a != 255) return std::nullopt;
  if (GetFillMethod() != FillMethod::None && fillAmount_ < 1.0f) return std::nullopt;
  const Affine2& m = GetNode().WorldMatrix();
  // With these terms zero the rectangle stays axis-aligned, so two opposite corners are enough
  // below.
  if (m.b != 0.0f || m.c != 0.0f) return std::nullopt;  // turned or sheared
  const NodeRect r = LocalRect();
  if (!(r.w > 0.0f) || !(r.h > 0.0f)) return std::nullopt;
  const Vec2 a = mapping.ToScreen(m.Apply({r.x, r.y}));
  const Vec2 b = mapping.ToScreen(m.Apply({r.x + r.w, r.y + r.h}));
  // The min and max allow for a mapping or scale that flips an axis.
  const bool covers = std::min(a.x, b.x) <= screen.x && std::min(a.y, b.y) <= screen.y &&
                      std::max(a.x, b.x) >= screen.x + screen.w && std::max(a.y, b.y) >= screen.y + screen.h;
  return covers ? std::optional<Color>(color) : std::nullopt;
}

void Image::PaintRadial(const DrawContext& context, const QuadPainter& painter, const Texture& texture,
                        const NodeRect& rect, Color tint, bool plain) const {
  const float sweep = std::clamp(fillAmount_, 0.0f, 1.0f) * 360.0f;
  if (sweep <= 0.0f) return;
  // The direction the sweep starts from, as a standard angle: bottom, right, top, left.
  static constexpr float kStart[] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
  const auto inside = [&](float u, float v) {
    // Offsets are scaled by the rectangle's size so that angles stay true when it is not square.
    const float a = std::atan2((v - 0.5f) * rect.h, (u - 0.5f) * rect.w) * 180.0f / 3.14159265358979f;
    float clockwise = std::fmod(start - a, 360.0f);
    // From the bottom (-90), a point straight left (180) gives -270, wrapped to 90: a quarter turn
    // clockwise.
    if (clockwise < 0.0f) clockwise += 360.0f;
    return clockwise <= sweep;
  };
  constexpr float du = 1.0f / kRadialColumns, dv = 1.0f / kRadialRows;
  for (int col = 0; col < kRadialColumns; ++col) {
    const float u0 = col * du, uc = u0 + 0.5f * du;
    int runStart = -1;
    // Goes one row past the last, where `in` is false, to close a run that reaches the top edge.
    for (int row = 0; row <= kRadialRows; ++row) {
      const bool in = row < kRadialRows && inside(uc, (row + 0.5f) * dv);
      if (in && runStart < 0) runStart = row;
      if (!in && runStart >= 0) {
        painter.Paint(*context.target, texture, rect, QuadPart{u0, runStart * dv, u0 + du, row * dv}, tint,
                      {.sampleWhole = plain});
        runStart = -1;
      }
    }
  }
}

}  // namespace engine
