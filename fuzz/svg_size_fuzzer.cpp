// SVG pictures of any size, or of none: the size read from the root is a usable one or a fault,
// and a picture that gets past the faults (as the texture cache lets it) is drawn within the
// raster cap or refused, both at its own size and at a long side as the cache asks for it.
#include <SDL2/SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/svg_raster.h"
#include "engine/render/svg_size.h"
#include "fuzz/fuzz_support.h"

namespace {

void CheckRaster(const engine::Surface& surface, std::string_view svg) {
  if (!surface) return;
  if (surface->w <= 0 || surface->h <= 0) fuzz_support::Fail("an empty raster: " + std::string(svg.substr(0, 200)));
  if (static_cast<long long>(surface->w) * surface->h > engine::kMaxSvgPixels)
    fuzz_support::Fail("a raster past the cap (" + std::to_string(surface->w) + "x" + std::to_string(surface->h) +
                       "): " + std::string(svg.substr(0, 200)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string svg(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> fault = engine::SvgSizeFault(svg);
  if (fault && fault->empty()) fuzz_support::Fail("a fault without words");
  const std::optional<engine::SvgSize> asked = engine::ReadSvgSize(svg);
  if (asked && !fault) {
    if (!std::isfinite(asked->width) || !std::isfinite(asked->height) || asked->width <= 0.0f ||
        asked->height <= 0.0f || asked->width > engine::kMaxSvgSide || asked->height > engine::kMaxSvgSide)
      fuzz_support::Fail("a size without a fault: " + std::to_string(asked->width) + "x" +
                         std::to_string(asked->height));
  }
  // As the texture cache does: a fault or no root at all never reaches SDL_image.
  if (fault || svg.find("<svg") == std::string::npos) return 0;
  CheckRaster(engine::RasteriseSvg(svg, 0, 0), svg);
  CheckRaster(engine::RasteriseSvg(svg, 64, 0), svg);
  return 0;
}
