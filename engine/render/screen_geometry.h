#pragma once
// Screen-space shapes, in pixels with x right and y down. Free to copy.
namespace engine {

// Float so sub-pixel motion stays smooth.
struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  constexpr bool operator==(const RectF&) const = default;
};

// A size in whole pixels (textures, the frame, pictures' own size).
struct PixelSize {
  int width = 0;
  int height = 0;

  constexpr bool operator==(const PixelSize&) const = default;
};

}  // namespace engine
