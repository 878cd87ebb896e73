#pragma once
// How one camera maps world units (y up) to screen pixels (y down): an orthographic view
// centred on the camera, uniform in both axes, into the camera's viewport rectangle.
// Free to copy; every call is a couple of multiplications.
#include "engine/core/vec2.h"
#include "engine/render/screen_geometry.h"

namespace engine {

struct ScreenMapping {
  Vec2 cameraCentre;  // world point at the viewport's centre
  float pixelsPerUnit = 1.0f;
  RectF viewport;  // screen pixels

  [[nodiscard]] Vec2 ToScreen(Vec2 world) const {
    return {viewport.x + viewport.w * 0.5f + (world.x - cameraCentre.x) * pixelsPerUnit,
            viewport.y + viewport.h * 0.5f - (world.y - cameraCentre.y) * pixelsPerUnit};
  }
  [[nodiscard]] Vec2 ToWorld(Vec2 screen) const {
    return {cameraCentre.x + (screen.x - viewport.x - viewport.w * 0.5f) / pixelsPerUnit,
            cameraCentre.y - (screen.y - viewport.y - viewport.h * 0.5f) / pixelsPerUnit};
  }
  [[nodiscard]] bool InViewport(Vec2 screen) const {
    return screen.x >= viewport.x && screen.x < viewport.x + viewport.w && screen.y >= viewport.y &&
           screen.y < viewport.y + viewport.h;
  }
};

}  // namespace engine
