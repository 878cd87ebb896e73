#pragma once
// What the parts the drawing system draws may ask of it: the screen's size, the texture cache and
// the main camera. The drawing system (engine/screen/drawing.h) is the one surface; it sits above
// the parts it draws (it lists the UI's parts as well as the world's), so they reach it as this,
// through World services (`surface`), which it fills in when it is made.
// Cost: one virtual call per question.
#include "engine/render/screen_geometry.h"

namespace engine {

class Camera;
class TextureCache;

class DrawSurface {
 public:
  // The screen size without a drawing system, and the one a new drawing system starts with.
  static constexpr PixelSize kDefaultScreenSize{540, 960};

  // The target's frame size, or the configured size without a target.
  [[nodiscard]] virtual PixelSize ScreenSize() const = 0;
  // The texture cache pictures are drawn from; nullptr without one.
  [[nodiscard]] virtual TextureCache* Textures() const = 0;
  // The first active camera whose node is named "Main Camera", else the first active camera.
  [[nodiscard]] virtual Camera* MainCamera() = 0;

 protected:
  DrawSurface() = default;
  ~DrawSurface() = default;
  DrawSurface(const DrawSurface&) = default;
  DrawSurface& operator=(const DrawSurface&) = default;
};

}  // namespace engine
