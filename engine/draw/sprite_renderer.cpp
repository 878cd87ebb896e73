/*
 * Draws one picture per Paint call, sized in world units and placed by its pivot. The path lives
 * both in image_ and in picture_, and the two must match before a size or texture is asked for.
 * SizeWith runs first, since the rectangle, the visibility test and the texture's pixel size all
 * follow from its result.
 */
#include "engine/draw/sprite_renderer.h"

#include <cmath>

#include "engine/draw/draw_context.h"
#include "engine/draw/draw_surface.h"
#include "engine/draw/quad_painter.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace engine {

void SpriteRenderer::OnCreate() { picture_.SetPath(image_); }

void SpriteRenderer::SetImage(std::string path) {
  // Copies the path, because the next line moves it away.
  picture_.SetPath(path);
  image_ = std::move(path);
}

Vec2 SpriteRenderer::SizeWith(TextureCache* textures, Resources* resources) const {
  if (size_.x > 0.0f && size_.y > 0.0f) return size_;
  const auto natural = picture_.NaturalSize(textures, resources);
  // With no usable natural size an unset side stays zero, and Paint then draws nothing.
  if (!natural || natural->width <= 0 || natural->height <= 0) return size_;
  const Vec2 own{static_cast<float>(natural->width) / kPixelsPerUnit,
                 static_cast<float>(natural->height) / kPixelsPerUnit};
  // One side given: the other keeps the picture's shape.
  if (size_.x > 0.0f) return {size_.x, size_.x * own.y / own.x};
  // A 250 x 100 picture is 2.5 x 1 units, so a size of [0, 2] becomes 5 x 2.
  if (size_.y > 0.0f) return {size_.y * own.x / own.y, size_.y};
  return own;
}

Vec2 SpriteRenderer::Size() const {
  if (picture_.Path() != image_) picture_.SetPath(image_);  // asked before OnCreate ran
  const DrawSurface* d = GetSurface();
  const World* world = GetNode().GetWorld();
  return SizeWith(d ? d->Textures() : nullptr, world ? world->GetServices().resources : nullptr);
}

void SpriteRenderer::Paint(const DrawContext& context) {
  const Vec2 size = SizeWith(context.textures, context.resources);
  // Written as negations so that a NaN size is skipped too.
  if (!(size.x > 0.0f) || !(size.y > 0.0f) || color_.a == 0) return;
  const QuadPainter painter(GetNode().WorldMatrix(), context.mapping);
  const NodeRect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  if (!painter.MayShow(rect)) return;
  const Texture* texture = picture_.Get(context.textures, context.resources, size.x * painter.PixelsPerUnitX(),
                                        size.y * painter.PixelsPerUnitY());
  if (texture == nullptr) return;
  painter.Paint(*context.target, *texture, rect, QuadPart{}, color_, {.flipX = flipX_, .flipY = flipY_});
}

}  // namespace engine
