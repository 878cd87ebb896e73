#pragma once
// The size an SVG file asks to be drawn at, read from its root element without rasterising:
// width and height (px, pt, pc, mm, cm, in at 96 dpi, as nanosvg reads them), a missing one
// taken from the viewBox, as nanosvg does. Cost: one scan of the root tag.
#include <optional>
#include <string_view>

namespace engine {

struct SvgSize {
  float width = 0.0f;
  float height = 0.0f;
};

// nullopt when the root gives no usable size (no <svg>, percentages without a viewBox, ...);
// the caller then asks nanosvg, which falls back to the drawing's bounds.
[[nodiscard]] std::optional<SvgSize> ReadSvgSize(std::string_view svg);

}  // namespace engine
