// FindFontFile where there is no fontconfig (a browser): the font files travel in the game's
// data pack, in one folder, named as DejaVu names its files ("DejaVu Sans" bold is
// DejaVuSans-Bold.ttf).

#include <string>

#include "engine/render/font_lookup.h"

#ifndef BUNSTACK_FONT_FOLDER
#define BUNSTACK_FONT_FOLDER "/fonts"
#endif

namespace engine {

std::filesystem::path FindFontFile(std::string_view family, bool bold) {
  std::string name;
  for (const char c : family)
    if (c != ' ') name += c;
  const std::filesystem::path file =
      std::filesystem::path(BUNSTACK_FONT_FOLDER) / (name + (bold ? "-Bold" : "") + ".ttf");
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

}  // namespace engine
