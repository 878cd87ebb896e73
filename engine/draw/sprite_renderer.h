#pragma once
// A picture drawn at its node's world position, rotation and scale.
//
// Scene file fields: "image" (picture resource path without extension), "size" ([w, h] world
// units; [0, 0] takes the picture's own size at 100 pixels per unit), "color" (tint with alpha,
// "#FFFFFF"), "flipX", "flipY" (false), "pivot" ([0.5, 0.5]: the point of the picture on the
// node's position), plus "sortingLayer" and "orderInLayer" (see world_drawable.h).
// Cost per frame: one DrawTexture, a plain pixel copy while the on-screen size holds still (the
// texture is made at exactly that size); the texture is looked up again only when the image or
// that size changes (in 8 px steps while it keeps changing, see picture_ref.h).
#include <string>

#include "engine/core/vec2.h"
#include "engine/draw/picture_ref.h"
#include "engine/draw/world_drawable.h"
#include "engine/render/color.h"

namespace engine {

class Resources;
class TextureCache;

class SpriteRenderer : public WorldDrawable {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;

  [[nodiscard]] const std::string& GetImage() const { return image_; }
  void SetImage(std::string path);
  [[nodiscard]] Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  // The size in world units before the node's scale: the "size" field, or the picture's own.
  [[nodiscard]] Vec2 Size() const;
  void SetSize(Vec2 size) { size_ = size; }
  [[nodiscard]] bool FlipX() const { return flipX_; }
  [[nodiscard]] bool FlipY() const { return flipY_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  [[nodiscard]] Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }

  void OnCreate() override;
  void Paint(const DrawContext& context) override;

 private:
  friend void RegisterDrawTypes(TypeRegistry& registry);
  [[nodiscard]] Vec2 SizeWith(TextureCache* textures, Resources* resources) const;

  std::string image_;
  Vec2 size_{};
  Color color_;
  bool flipX_ = false;
  bool flipY_ = false;
  Vec2 pivot_{0.5f, 0.5f};
  mutable PictureRef picture_;
};

}  // namespace engine
