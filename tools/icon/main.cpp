// bunstack_icon: draws the game's SVG icon as the PNG sizes a desktop's icon theme wants, with
// the same rasteriser the game draws its pictures with.
//   bunstack_icon ICON.svg OUTPUT_FOLDER SIZE...   writes OUTPUT_FOLDER/SIZExSIZE/apps/bunstack.png
#include <SDL2/SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/svg_raster.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: bunstack_icon ICON.svg OUTPUT_FOLDER SIZE...\n");
    return 2;
  }
  const std::filesystem::path svg = argv[1];
  const std::filesystem::path out = argv[2];
  for (int i = 3; i < argc; ++i) {
    const std::string text = argv[i];
    int side = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), side);
    if (ec != std::errc() || end != text.data() + text.size() || side <= 0 || side > 1024) {
      std::fprintf(stderr, "bunstack_icon: \"%s\" is not an icon size (1 to 1024)\n", text.c_str());
      return 2;
    }
    std::string error;
    const engine::Surface icon = engine::RasteriseSvgFile(svg, side, error);
    if (!icon) {
      std::fprintf(stderr, "bunstack_icon: %s\n", error.c_str());
      return 1;
    }
    const std::filesystem::path folder = out / (text + "x" + text) / "apps";
    std::error_code fsError;
    std::filesystem::create_directories(folder, fsError);
    const std::filesystem::path png = folder / "bunstack.png";
    if (IMG_SavePNG(icon.get(), png.c_str()) != 0) {
      std::fprintf(stderr, "bunstack_icon: cannot write %s: %s\n", png.c_str(), IMG_GetError());
      return 1;
    }
  }
  return 0;
}
