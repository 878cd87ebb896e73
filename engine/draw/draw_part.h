#pragma once
// Base of every component the Drawing system keeps in its lists (cameras, sprites, canvases,
// images, texts, buttons, ...). It tells Drawing whenever it starts or stops taking part, so the
// lists never hold a component that is off or gone; Drawing rebuilds them on the next use.
// Cost: a flag set on enable and disable.
#include "engine/scene/component.h"

namespace engine {

class DrawSurface;
struct DrawContext;

class DrawPart : public Component {
 public:
  void OnEnable() final;
  void OnDisable() final;

  // Draws this part through the context's camera (world parts and canvases are called in
  // sorted order; graphics by their canvas in tree order).
  virtual void Paint(const DrawContext& /*context*/) {}

 protected:
  // What a part would do in OnEnable / OnDisable.
  virtual void OnShown() {}
  virtual void OnHidden() {}
  // The drawing system of this component's world; nullptr when none is installed.
  [[nodiscard]] DrawSurface* GetSurface() const;
};

}  // namespace engine
