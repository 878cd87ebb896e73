/*
 * Works out where a camera's picture lands on the screen and how world units scale to pixels
 * there. Viewport fractions and the screen size go through PixelRect, ScreenRect keeps its answer,
 * and PixelsPerUnit and Mapping build on that. Setters whose fields feed a layout move the layout
 * epoch on, so values kept elsewhere are worked out again.
 */
#include "engine/draw/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/draw_surface.h"
#include "engine/draw/layout_epoch.h"
#include "engine/scene/node.h"

namespace engine {

PixelSize Camera::ScreenSize() const {
  if (const DrawSurface* d = GetSurface()) return d->ScreenSize();
  return DrawSurface::kDefaultScreenSize;
}

RectF Camera::PixelRect(PixelSize screen) const {
  const float sw = static_cast<float>(screen.width);
  const float sh = static_cast<float>(screen.height);
  const float vx = std::clamp(viewport_[0], 0.0f, 1.0f);
  const float vy = std::clamp(viewport_[1], 0.0f, 1.0f);
  // The size is cut to what is left beyond the origin: x 0.75 with width 0.5 keeps 0.25.
  const float vw = std::clamp(viewport_[2], 0.0f, 1.0f - vx);
  const float vh = std::clamp(viewport_[3], 0.0f, 1.0f - vy);
  // Whole pixels, so the clear, the clip and the maths all agree on the edges.
  float x0 = std::round(vx * sw), x1 = std::round((vx + vw) * sw);
  // The viewport counts up from the bottom and pixels count down from the top, so y 0 with height
  // 0.25 on 960 pixels gives 720 to 960.
  float y0 = std::round((1.0f - vy - vh) * sh), y1 = std::round((1.0f - vy) * sh);
  // An empty rectangle skips the fit, which would otherwise divide by its zero height.
  if (fitAspect_ > 0.0f && x1 > x0 && y1 > y0) {
    const float w = x1 - x0, h = y1 - y0;
    if (w / h > fitAspect_) {  // too wide: bars left and right
      const float fitW = std::round(h * fitAspect_);
      x0 = std::round(x0 + 0.5f * (w - fitW));
      x1 = x0 + fitW;
    } else {  // too tall: bars above and below
      // A 540 x 960 area at aspect 0.75 gets height 720, so y runs from 120 to 840.
      const float fitH = std::round(w / fitAspect_);
      y0 = std::round(y0 + 0.5f * (h - fitH));
      y1 = y0 + fitH;
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

RectF Camera::ScreenRect() const {
  // Asked for by every canvas and rectangle each frame; it changes only with its inputs.
  const PixelSize screen = ScreenSize();
  // Comparing the inputs themselves means no setter has to clear the kept rectangle; `valid`
  // forces the first working out.
  if (screen != rectFor_.screen || viewport_ != rectFor_.viewport || fitAspect_ != rectFor_.fitAspect ||
      !rectFor_.valid) {
    rectFor_ = {screen, viewport_, fitAspect_, true};
    rect_ = PixelRect(screen);
  }
  return rect_;
}

Viewport Camera::ViewportRect() const {
  const PixelSize screen = ScreenSize();
  // Without a fit the stored values return unclamped; an empty screen would make the divisions
  // below fail.
  if (fitAspect_ <= 0.0f || screen.width <= 0 || screen.height <= 0)
    return {viewport_[0], viewport_[1], viewport_[2], viewport_[3]};
  const RectF px = PixelRect(screen);
  const float sw = static_cast<float>(screen.width), sh = static_cast<float>(screen.height);
  return {px.x / sw, 1.0f - (px.y + px.h) / sh, px.w / sw, px.h / sh};
}

void Camera::SetViewportRect(const Viewport& viewport) {
  viewport_ = {viewport.x, viewport.y, viewport.w, viewport.h};
  LayoutEpoch::FieldChanged();
}

void Camera::SetOrthographicSize(float halfHeight) {
  orthographicSize_ = halfHeight;
  LayoutEpoch::FieldChanged();
}

void Camera::SetFitAspect(float widthOverHeight) {
  fitAspect_ = widthOverHeight;
  LayoutEpoch::FieldChanged();
}

Camera::~Camera() { LayoutEpoch::FieldChanged(); }

void Camera::OnDestroy() { LayoutEpoch::FieldChanged(); }

float Camera::PixelsPerUnit() const {
  const RectF r = ScreenRect();
  // Only height sets the scale: 960 pixels at size 5 give 96 per unit. The fallback of 1 avoids
  // dividing by zero.
  return orthographicSize_ > 0.0f && r.h > 0.0f ? r.h / (2.0f * orthographicSize_) : 1.0f;
}

ScreenMapping Camera::Mapping() const {
  ScreenMapping m;
  m.viewport = ScreenRect();
  m.pixelsPerUnit = orthographicSize_ > 0.0f && m.viewport.h > 0.0f ? m.viewport.h / (2.0f * orthographicSize_) : 1.0f;
  m.cameraCentre = GetNode().WorldPosition();
  return m;
}

}  // namespace engine
