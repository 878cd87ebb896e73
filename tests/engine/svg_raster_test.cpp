// The game's icon drawn outside any render target, as the window and the build's icon tool draw
// it, and the font found through fontconfig.
#include "engine/render/svg_raster.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/render/font_lookup.h"

namespace {

namespace fs = std::filesystem;

// Finds the pixel by the row's pitch, which may be larger than width times pixel size. It copies
// four bytes, so it expects 32-bit pixels, and x and y must lie on the surface.
Uint8 AlphaAt(SDL_Surface* surface, int x, int y) {
  Uint32 pixel = 0;
  SDL_LockSurface(surface);
  const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
  std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * surface->format->BytesPerPixel, sizeof pixel);
  SDL_UnlockSurface(surface);
  Uint8 r, g, b, a;
  SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
  return a;
}

TEST(SvgRasterTest, TheIconDrawsAtEachSizeWithClearCorners) {
  const fs::path icon = fs::path(BUNSTACK_SOURCE_ASSETS) / "Resources/Images/Icon/Bunstack.svg";
  for (int side : {48, 64, 128, 256}) {
    std::string error;
    // The centre of the drawing must be opaque and its corner transparent, so a blank picture and
    // one on a filled background would both fail.
    const engine::Surface surface = engine::RasteriseSvgFile(icon, side, error);
    ASSERT_TRUE(surface) << error;
    EXPECT_EQ(surface->w, side);
    EXPECT_EQ(surface->h, side);
    EXPECT_EQ(AlphaAt(surface.get(), side / 2, side / 2), 255) << "the badge is solid at " << side;
    EXPECT_EQ(AlphaAt(surface.get(), 0, 0), 0) << "the round badge leaves the corners clear at " << side;
  }
}

TEST(SvgRasterTest, AFileThatIsNoPictureSaysWhy) {
  // The process id keeps test runs going on at the same time from sharing the file.
  const fs::path file = fs::temp_directory_path() / ("bunstack-not-svg-" + std::to_string(::getpid()) + ".svg");
  std::ofstream(file) << "hello";
  std::string error;
  EXPECT_FALSE(engine::RasteriseSvgFile(file, 64, error));
  EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  // Cleared so that the check for the missing file cannot pass on the previous message.
  error.clear();
  EXPECT_FALSE(engine::RasteriseSvgFile(file.string() + ".gone", 64, error));
  EXPECT_FALSE(error.empty());
  fs::remove(file);
}

// Needs DejaVu Sans installed in regular and bold. The invented family must give an empty path,
// because fontconfig by itself answers with its closest match.
TEST(FontLookupTest, FindsTheGameFaceAndRefusesStandIns) {
  const fs::path regular = engine::FindFontFile("DejaVu Sans", false);
  const fs::path bold = engine::FindFontFile("DejaVu Sans", true);
  ASSERT_FALSE(regular.empty());
  EXPECT_TRUE(fs::is_regular_file(regular));
  EXPECT_NE(regular, bold) << "the bold face is its own file";
  EXPECT_TRUE(engine::FindFontFile("No Such Family Anywhere", false).empty())
      << "fontconfig's nearest other family is not taken";
}

}  // namespace
