#include "game/shell/camera_resolution.h"

#include "engine/scene/node.h"

namespace game {

engine::Viewport CameraResolution::Fit(float screenWidth, float screenHeight, engine::Viewport current) {
  if (screenWidth <= 0.0f || screenHeight <= 0.0f) return current;
  const float a = (screenWidth / screenHeight) / kAspect;
  if (a < 1.0f) {
    current.h = a;
    current.y = (1.0f - a) / 2.0f;
  } else {
    current.w = 1.0f / a;
    current.x = (1.0f - 1.0f / a) / 2.0f;
  }
  return current;
}

void CameraResolution::OnFirstFrame() {
  auto* camera = GetNode().GetComponent<engine::Camera>();
  if (!camera) return;
  const engine::PixelSize screen = camera->ScreenSize();
  // The engine clears the whole screen to black before the cameras draw, which paints the bars.
  camera->SetViewportRect(
      Fit(static_cast<float>(screen.width), static_cast<float>(screen.height), camera->ViewportRect()));
}

}  // namespace game
