#pragma once
// Base of the UI parts a canvas draws (images and texts): a colour, a rectangle from the node's
// RectTransform (100 x 100 centred without one), and whether the pointer can hit it.
// Cost: the RectTransform is looked up once; hit tests map four corners to the screen.
#include <optional>

#include "engine/core/vec2.h"
#include "engine/draw/draw_part.h"
#include "engine/draw/quad_painter.h"
#include "engine/draw/screen_mapping.h"
#include "engine/render/color.h"

namespace engine {

class RectTransform;
class TypeRegistry;

class Graphic : public DrawPart {
 public:
  [[nodiscard]] Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  [[nodiscard]] bool RaycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The rectangle in the node's own space.
  [[nodiscard]] NodeRect LocalRect() const;
  // True when the screen point falls inside the rectangle as drawn through `mapping`.
  [[nodiscard]] bool Contains(Vec2 screenPx, const ScreenMapping& mapping) const;
  // The colour, when this graphic, drawn through `mapping`, paints every pixel of `screen` with
  // one opaque colour (a full black fade): whatever was drawn before it cannot show. Only plain
  // unturned colour quads say so.
  [[nodiscard]] virtual std::optional<Color> CoverColor(const RectF& /*screen*/,
                                                        const ScreenMapping& /*mapping*/) const {
    return std::nullopt;
  }
  // A pressed button darkens the image on its node while held.
  void SetPressedLook(bool pressed) { pressed_ = pressed; }
  static constexpr float kPressedShade = 0.85f;

 protected:
  friend void RegisterUiTypes(TypeRegistry& registry);
  // The colour to draw with now (darkened while pressed).
  [[nodiscard]] Color DrawColor() const;

  Color color_;
  bool raycastTarget_ = true;

 private:
  bool pressed_ = false;
  mutable const RectTransform* rect_ = nullptr;
};

}  // namespace engine
