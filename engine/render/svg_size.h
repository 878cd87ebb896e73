#pragma once
// The size an SVG file asks to be drawn at, read from its root element without rasterising:
// width and height (px, pt, pc, mm, cm, in at 96 dpi, as nanosvg reads them), a missing one
// taken from the viewBox, as nanosvg does. Cost: one scan of the root tag.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct SvgSize {
  float width = 0.0f;
  float height = 0.0f;
};

// nullopt when the root gives no usable size (no <svg>, percentages without a viewBox, ...);
// the caller then asks nanosvg, which falls back to the drawing's bounds.
[[nodiscard]] std::optional<SvgSize> ReadSvgSize(std::string_view svg);

// The largest side, in pixels, an SVG may ask for (far beyond any texture; it keeps sizes
// within the int range).
inline constexpr double kMaxSvgSide = 65536.0;

// The most pixels one SVG raster may hold, whatever the file says of its size or gives none:
// the largest texture side squared (64 MB). A picture without width and height is drawn at
// its drawing's bounds, which a few bytes can make enormous.
inline constexpr long long kMaxSvgPixels = 4096LL * 4096LL;

// Why the root's size cannot be drawn: a width, height or viewBox size that is zero, negative,
// not a finite number, or beyond kMaxSvgSide; nullopt when it can (or gives none). SDL_image
// leaks a file it refuses for its size, so such a file must never reach it.
[[nodiscard]] std::optional<std::string> SvgSizeFault(std::string_view svg);

}  // namespace engine
