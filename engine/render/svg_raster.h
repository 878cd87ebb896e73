#pragma once
// SVG pictures rasterised into plain SDL surfaces, apart from any render target: for the texture
// cache, the window's icon and the build's icon tool. Cost: one whole rasterisation per call.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const;
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// `svg` (the file's text) at `width` x `height` pixels; 0 for a side follows the other one, both
// 0 the picture's own size. Null when nanosvg cannot draw it, or when the raster would hold more
// than kMaxSvgPixels (SDL's error says why); such a raster is never allocated.
[[nodiscard]] Surface RasteriseSvg(std::string_view svg, int width, int height);

// An SVG file drawn `longSide` pixels on its longer side. Null, with the reason in `error`,
// when the file cannot be read or drawn.
[[nodiscard]] Surface RasteriseSvgFile(const std::filesystem::path& file, int longSide, std::string& error);

}  // namespace engine
