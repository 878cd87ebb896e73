#pragma once
// A picture (or a plain colour quad) filling its node's UI rectangle, optionally only in part:
// a horizontal or vertical fill shows exactly that fraction of the picture (gauges, timers);
// a radial fill sweeps clockwise from its origin, drawn as narrow strips.
//
// Scene file fields: "sprite" (picture path; "" for a plain quad), "color" ("#FFFFFF"),
// "raycastTarget" (true), "fillMethod" ("none", "horizontal", "vertical", "radial360"),
// "fillOrigin" (horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom,
// 1 right, 2 top, 3 left), "fillAmount" (0..1, 1), "preserveAspect" (false: true fits the
// picture's shape inside the rectangle, centred).
// Cost per frame: one DrawTexture (a few hundred for a partial radial fill).
#include <string>

#include "engine/draw/picture_ref.h"
#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };

  [[nodiscard]] const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string path);
  [[nodiscard]] float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);
  [[nodiscard]] FillMethod GetFillMethod() const;
  [[nodiscard]] int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  [[nodiscard]] bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  void OnCreate() override;
  void Paint(const DrawContext& context) override;
  [[nodiscard]] std::optional<Color> CoverColor(const RectF& screen, const ScreenMapping& mapping) const override;

 private:
  friend void RegisterUiTypes(TypeRegistry& registry);
  void PaintRadial(const DrawContext& context, const QuadPainter& painter, const Texture& texture, const NodeRect& rect,
                   Color tint, bool plain) const;

  std::string sprite_;
  std::string fillMethod_ = "none";
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
  mutable int method_ = -1;
  PictureRef picture_;
};

}  // namespace engine
