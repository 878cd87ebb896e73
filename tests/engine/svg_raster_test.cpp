// The game's icon drawn outside any render target, as the window and the build's icon tool draw
// it, and the font found through fontconfig.
#include "engine/render/svg_raster.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/leak_checks.h"
#include "engine/render/font_lookup.h"
#include "engine/render/svg_size.h"

// The leak checker's own calls, in sanitizer builds that have it.
#if BUNSTACK_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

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

// A picture without width and height is drawn at its drawing's bounds: a few bytes can ask for
// any size, and the raster stays within the cap whatever they ask.
TEST(SvgRasterTest, RastersStayWithinTheAreaCapWhateverTheFileSays) {
  const auto rect = [](int w, int h, const std::string& root) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"" + root + "><rect width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\"/></svg>";
  };
  const struct {
    std::string svg;
    int width, height;  // asked of the raster
    bool drawn;
  } cases[] = {
      {rect(30, 20, ""), 0, 0, true},
      {rect(20000, 20000, ""), 0, 0, false},
      {rect(100000, 1000, ""), 0, 0, false},
      {rect(100000, 10, ""), 0, 0, true},  // long but small: the area is what counts
      {rect(10, 10, ""), 20000, 20000, false},
      {rect(4, 4, " width=\"4\" height=\"4\""), 4096, 4096, true},
  };
  for (const auto& c : cases) {
    const engine::Surface surface = engine::RasteriseSvg(c.svg, c.width, c.height);
    EXPECT_EQ(static_cast<bool>(surface), c.drawn) << c.svg << " at " << c.width << "x" << c.height;
    if (surface) {
      EXPECT_LE(static_cast<long long>(surface->w) * surface->h, engine::kMaxSvgPixels);
    } else {
      EXPECT_NE(std::string(SDL_GetError()).find("larger than"), std::string::npos) << SDL_GetError();
    }
  }
  const engine::Surface small = engine::RasteriseSvg(cases[0].svg, 0, 0);
  ASSERT_TRUE(small);
  EXPECT_EQ(small->w, 30);
  EXPECT_EQ(small->h, 20);
}

#if BUNSTACK_LEAK_CHECKS
// SDL_image 2.6 keeps the parse of a picture it refuses for having no size, which a file cut
// short is; the leak check passes over exactly that memory: a picture of ours that is never
// freed is still reported.
TEST(SvgRasterTest, OnlySdlImagesOwnLeakIsLeftOutOfTheLeakCheck) {
  ASSERT_EQ(__lsan_do_recoverable_leak_check(), 0) << "nothing leaked before";
  const std::string cutShort = R"(<svg xmlns="http://www.w3.org/2000/svg"><rect x="0" y="0" width="10" he)";
  EXPECT_FALSE(engine::RasteriseSvg(cutShort, 0, 0));
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "SDL_image's leak is reported (see the log above)";

  const std::string fine =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4"/></svg>)";
  // Lost as far as the checker can see: only a scrambled copy of the address is kept, to free it.
  // It is made on a thread of its own that has ended by the check, so no register or stack slot
  // of this one can still hold the plain address, whatever the compiler kept where.
  constexpr std::uintptr_t kScramble = 0x5a5a5a5a5a5a5a5a;
  std::uintptr_t hidden = 0;
  std::thread([&] {
    hidden = reinterpret_cast<std::uintptr_t>(engine::RasteriseSvg(fine, 0, 0).release()) ^ kScramble;
  }).join();
  ASSERT_NE(hidden, kScramble);
  EXPECT_NE(__lsan_do_recoverable_leak_check(), 0) << "a surface of ours that is lost is reported";
  // The address was hidden from the leak checker on purpose; turning it back is the point here.
  SDL_FreeSurface(reinterpret_cast<SDL_Surface*>(hidden ^ kScramble));  // NOLINT(performance-no-int-to-ptr)
  hidden = 0;
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
#endif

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
