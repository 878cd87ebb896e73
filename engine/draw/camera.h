#pragma once
// An orthographic camera on a node ("Main Camera"): it shows `orthographicSize` world units
// above and below its node's position, in a viewport rectangle of the screen. Each frame the
// screen is cleared to black and every camera clears its viewport to its background, so the
// bars around a letterboxed viewport stay black. Cameras draw in order of depth.
//
// Scene file fields: "orthographicSize" (5), "viewport" ([x, y, w, h] in 0..1 of the screen,
// origin bottom left; [0, 0, 1, 1]), "background" ("#000000"), "depth" (0), "fitAspect" (0 = off;
// a width/height ratio such as 0.5625 makes the camera fit the largest rectangle of that shape
// into its viewport, centred, every frame).
// Cost: every query is a few multiplications from the fields and the screen size (the pixel
// rectangle is kept until the screen size or the fields change).
#include <array>

#include "engine/core/vec2.h"
#include "engine/draw/draw_part.h"
#include "engine/draw/screen_mapping.h"
#include "engine/render/color.h"
#include "engine/render/screen_geometry.h"

namespace engine {

class TypeRegistry;

// A rectangle in 0..1 of the screen, origin bottom left.
struct Viewport {
  float x = 0.0f;
  float y = 0.0f;
  float w = 1.0f;
  float h = 1.0f;
  constexpr bool operator==(const Viewport&) const = default;
};

class Camera : public DrawPart {
 public:
  [[nodiscard]] float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float halfHeight);
  // The viewport in use: the one set, narrowed to `fitAspect` when that is on.
  [[nodiscard]] Viewport ViewportRect() const;
  // Sets the viewport (the one `fitAspect`, when on, fits itself into).
  void SetViewportRect(const Viewport& viewport);
  [[nodiscard]] Color Background() const { return background_; }
  void SetBackground(Color color) { background_ = color; }
  [[nodiscard]] float Depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  [[nodiscard]] float FitAspect() const { return fitAspect_; }
  void SetFitAspect(float widthOverHeight);

  // The viewport in screen pixels (whole pixels, y down).
  [[nodiscard]] RectF ScreenRect() const;
  // Screen pixels per world unit.
  [[nodiscard]] float PixelsPerUnit() const;
  [[nodiscard]] Vec2 ScreenToWorld(Vec2 screenPx) const { return Mapping().ToWorld(screenPx); }
  [[nodiscard]] Vec2 WorldToScreen(Vec2 world) const { return Mapping().ToScreen(world); }
  // Visible world height (twice the orthographic size).
  [[nodiscard]] float WorldHeight() const { return 2.0f * orthographicSize_; }
  [[nodiscard]] ScreenMapping Mapping() const;
  // The screen this camera draws on: Drawing's, or 540 x 960 without one.
  [[nodiscard]] PixelSize ScreenSize() const;

  // Canvases keep their fit to this camera; they work it out again when it goes (and once it
  // is freed, in case another camera comes to the same address).
  ~Camera() override;
  void OnDestroy() override;

 private:
  friend void RegisterDrawTypes(TypeRegistry& registry);
  [[nodiscard]] RectF PixelRect(PixelSize screen) const;

  float orthographicSize_ = 5.0f;
  std::array<float, 4> viewport_{0.0f, 0.0f, 1.0f, 1.0f};
  Color background_{0, 0, 0, 255};
  float depth_ = 0.0f;
  float fitAspect_ = 0.0f;

  // ScreenRect's last answer and what it was worked out from.
  struct RectInputs {
    PixelSize screen;
    std::array<float, 4> viewport{};
    float fitAspect = 0.0f;
    bool valid = false;
  };
  mutable RectInputs rectFor_;
  mutable RectF rect_;
};

}  // namespace engine
