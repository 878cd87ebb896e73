/*
 * Draws SVG text onto an SDL surface through SDL_image. The file version reads the text and turns
 * away one with no readable size before handing over to the in-memory version.
 */
#include "engine/render/svg_raster.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <fstream>
#include <iterator>

#include "engine/render/svg_size.h"

namespace engine {

void SurfaceFree::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

// SDL refuses a zero-length block, so empty text gives null. The loader leaves the stream open,
// hence the close here.
Surface RasteriseSvg(std::string_view svg, int width, int height) {
  SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (source == nullptr) return nullptr;
  Surface surface(IMG_LoadSizedSVG_RW(source, width, height));
  SDL_RWclose(source);
  return surface;
}

Surface RasteriseSvgFile(const std::filesystem::path& file, int longSide, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  // Checked first: SDL_image 2.6 leaks the parse of a file it then rejects.
  const std::optional<SvgSize> size = ReadSvgSize(text);
  if (!size) {
    error = file.string() + " is not an SVG with a size";
    return nullptr;
  }
  // Only the longer side is fixed: a 200 x 100 picture at longSide 256 asks for (256, 0) and comes
  // out 256 x 128.
  const bool wide = size->width >= size->height;
  Surface surface = RasteriseSvg(text, wide ? longSide : 0, wide ? 0 : longSide);
  if (!surface) error = file.string() + " cannot be drawn: " + SDL_GetError();
  return surface;
}

}  // namespace engine
