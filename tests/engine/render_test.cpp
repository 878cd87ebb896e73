// Drawing layer on the offscreen target (no display): pixels read back after fills, textures,
// clips and screenshots; SVG sizing and placeholders; text; device resets; and a real window
// on SDL's dummy video driver.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/draw/picture_ref.h"
#include "engine/render/color.h"
#include "engine/render/render_target.h"
#include "engine/render/sdl_context.h"
#include "engine/render/svg_size.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/window_placement.h"
#include "engine/resources/resources.h"

namespace engine {
// Googletest finds this by argument-dependent lookup, so it has to live in the colour's own
// namespace. The int conversions make each channel print as a number; a byte-sized channel would
// otherwise go to the stream as a character.
void PrintTo(const Color& c, std::ostream* os) {
  *os << "rgba(" << int{c.r} << "," << int{c.g} << "," << int{c.b} << "," << int{c.a} << ")";
}
// Found the same way, so a failed size comparison reads as 40x20 rather than as raw bytes.
void PrintTo(const PixelSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
}  // namespace engine

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::DrawOptions;
using engine::Log;
using engine::LogLevel;
using engine::PixelSize;
using engine::RectF;
using engine::RenderTarget;
using engine::SdlContext;
using engine::TextCache;
using engine::TextureCache;

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kGrey{50, 50, 50, 255};
constexpr Color kBlack{0, 0, 0, 255};

// Within a couple of levels: the software renderer's blending rounds.
testing::AssertionResult Near(Color actual, Color expected) {
  // Subtracts the smaller from the larger, so the distance comes out non-negative whichever side
  // is brighter.
  const auto off = [](int a, int b) { return a > b ? a - b : b - a; };
  if (off(actual.r, expected.r) <= 2 && off(actual.g, expected.g) <= 2 && off(actual.b, expected.b) <= 2 &&
      off(actual.a, expected.a) <= 2) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << testing::PrintToString(actual) << " is not near "
                                     << testing::PrintToString(expected);
}

// Collects log lines while alive, keeping them off stderr.
class LogWatch {
 public:
  // The log's sink and echo flag are process-wide, so watches must not overlap: the first to end
  // would take the sink away from the other.
  LogWatch() {
    Log::SetEchoToStderr(false);
    // The line arrives as a view; building a std::string from it keeps the text readable after the
    // sink call returns. The lambda holds this object's address, so the object must stay where it
    // was made.
    Log::SetSink([this](LogLevel level, std::string_view line) { lines_.emplace_back(level, line); });
  }
  // Removes the sink before the members are destroyed, since the sink's lambda writes into lines_.
  // Echoing comes back afterwards, so later tests log to stderr again.
  ~LogWatch() {
    Log::SetSink(nullptr);
    Log::SetEchoToStderr(true);
  }
  // A copy would own a second list that the sink never fills, and its destructor would cut off the
  // original's sink.
  LogWatch(const LogWatch&) = delete;
  LogWatch& operator=(const LogWatch&) = delete;

  // Counts collected lines of exactly this level that contain the given text. With the default
  // empty text every line of the level counts, because searching for an empty string succeeds at
  // position 0.
  [[nodiscard]] int Count(LogLevel level, std::string_view containing = {}) const {
    int count = 0;
    for (const auto& [lineLevel, text] : lines_) {
      // The conditional binds more loosely than the comparisons and the &&, so the whole condition
      // picks 1 or 0 before the addition.
      count += lineLevel == level && text.find(containing) != std::string::npos ? 1 : 0;
    }
    return count;
  }

 private:
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

// A folder of its own for one test, made on construction and removed with its contents on
// destruction. Files written into it must not be needed after the object is gone.
class TempFolder {
 public:
  TempFolder() {
    // Shared by all instances in the process and raised before use, so the first folder ends in
    // _1. Together with the process id it keeps apart both several folders of one run and test
    // processes running in parallel.
    static int counter = 0;
    path_ =
        fs::temp_directory_path() / ("bunstack_render_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    // The error_code overload reports failure through its argument instead of throwing, which a
    // destructor must not do. A folder that cannot be removed is left behind without failing the
    // test.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // Two copies would both remove the same folder, the first while the second still used it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Replaces an existing file of that name, which the loops that rewrite one name rely on. The
  // name must not contain subfolders that do not exist yet, since none are created here.
  fs::path Write(const std::string& name, std::string_view text) const {
    fs::path file = path_ / name;
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before the path is handed back to a reader.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  [[nodiscard]] const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The viewBox repeats the width and height, so one unit in the body is one pixel at the natural
// size. The body is inserted as it stands and must already be valid markup.
std::string Svg(int width, int height, const std::string& body) {
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " +
         h + "\">" + body + "</svg>";
}

// One rectangle over the whole picture, so a pixel sampled well inside a drawn copy has the fill
// colour at whatever size it was rasterised.
std::string FilledSvg(int width, int height, const char* fill) {
  return Svg(width, height,
             "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" + fill +
                 "\"/>");
}

// Red on the left half, blue on the right: shows position, flips and source parts at once.
std::string SplitSvg() {
  // The first rectangle has no x and so starts at 0, covering 0 to 20; the second covers 20 to 40.
  // Up and down look alike, so a vertical flip leaves the colours where they were.
  return Svg(40, 20,
             R"(<rect width="20" height="20" fill="#ff0000"/><rect x="20" width="20" height="20" fill="#0000ff"/>)");
}

// Member order matters: SDL starts first, then the target is made, then the folder. Destruction
// runs backwards, so the target is gone before SDL shuts down. Caches made inside a test body are
// destroyed earlier still, while the target usually lives.
class RenderTest : public testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

  // A read that fails yields an odd, almost transparent colour. Its alpha of 4 is far from the 255
  // of the colours compared here, so a failed read cannot pass for a match.
  Color Pixel(int x, int y) { return target->ReadPixel(x, y).value_or(Color{1, 2, 3, 4}); }

  // No video is asked for: these tests draw offscreen and read pixels back, so they run on
  // machines without a display.
  SdlContext sdl{SdlContext::Video::Off};
  std::unique_ptr<RenderTarget> target = RenderTarget::CreateOffscreen(kWidth, kHeight);
  TempFolder folder;
};

TEST(ColorTest, ParsesHexAndRejectsEverythingElse) {
  // Evaluated by the compiler, so this also demands that parsing stays usable in constant
  // expressions. Hex 10, 20 and 30 are 16, 32 and 48, and a missing alpha pair means 255.
  static_assert(Color::Parse("#102030") == Color{16, 32, 48, 255});
  // Accepted texts have a hash and then six or eight hex digits of either case. The refused ones
  // miss the hash, have five, seven or nine digits, or hold a letter or space that is no hex
  // digit. Hex 80 is 128, as in the second row's alpha.
  const std::vector<std::pair<std::string_view, std::optional<Color>>> cases = {
      {"#FF8000", Color{255, 128, 0, 255}},
      {"#ff800080", Color{255, 128, 0, 128}},
      {"#aBcDeF", Color{171, 205, 239, 255}},
      {"#00000000", Color{0, 0, 0, 0}},
      {"FF8000", std::nullopt},
      {"#FF800", std::nullopt},
      {"#FF80000", std::nullopt},
      {"#FF8000800", std::nullopt},
      {"#GG8000", std::nullopt},
      {"#FF 000", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Color::Parse(text), expected) << text;
}

// Our reading of the root must agree with nanosvg's, since textures are sized from it.
TEST(SvgSizeTest, MatchesWhatNanosvgRasterises) {
  // Each expected size is in whole pixels at 96 per inch: 72pt is an inch and gives 96, 10mm is
  // 37.8 and gives 38, 2cm is 75.6 and gives 76. A missing or percentage side comes from the
  // viewBox, so width 200 with a 100 by 50 viewBox is 200 by 50. Sizes in em give no answer.
  const std::vector<std::pair<std::string, std::optional<PixelSize>>> cases = {
      {R"(<svg width="40" height="20">)", PixelSize{40, 20}},
      {R"(<?xml version="1.0"?><!-- art --><svg stroke-width="3" width="10.5" height="5px">)", PixelSize{11, 5}},
      {R"(<svg width="1in" height="72pt">)", PixelSize{96, 96}},
      {R"(<svg width="10mm" height="2cm">)", PixelSize{38, 76}},
      {R"(<svg viewBox="0 0 30 60">)", PixelSize{30, 60}},
      {R"(<svg width="200" viewBox="0,0,100,50">)", PixelSize{200, 50}},
      {R"(<svg width="100%" height="100%" viewBox="0 0 10 20">)", PixelSize{10, 20}},
      {R"(<svg width="3em" height="2em">)", std::nullopt},
      {R"(<svg>)", std::nullopt},
      {"not a picture", std::nullopt},
  };
  SdlContext sdl(SdlContext::Video::Off);
  for (const auto& [root, expected] : cases) {
    // A case holds only the opening tag; the body and closing tag are added here so that the
    // rasteriser receives a complete document.
    const std::string svg = root + R"(<rect width="10" height="5"/></svg>)";
    const auto size = engine::ReadSvgSize(svg);
    // An assertion rather than an expectation, because the lines below read both optionals.
    ASSERT_EQ(size.has_value(), expected.has_value()) << root;
    // Roots without a readable size end here; there is nothing to compare with a drawn surface.
    if (!size) continue;
    // Fractions round up, so 10.5 becomes 11 and the last partly covered column is kept.
    const PixelSize ours{static_cast<int>(std::ceil(size->width)), static_cast<int>(std::ceil(size->height))};
    EXPECT_EQ(ours, *expected) << root;
    // The stream reads straight from the string's memory without copying, so the string must
    // outlive it.
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    // Zero for both sides asks for the picture's own size, which is the figure under test. The
    // loader leaves the stream open, hence the separate close that follows.
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(source, 0, 0);
    SDL_RWclose(source);
    ASSERT_NE(drawn, nullptr) << root;
    EXPECT_EQ((PixelSize{drawn->w, drawn->h}), ours) << root;
    SDL_FreeSurface(drawn);
  }
}

// A size nanosvg would read as zero, negative or endless never reaches SDL_image (which leaks
// the parse of a file it refuses); the picture shows the placeholder with one warning.
TEST_F(RenderTest, SvgWithAnUndrawableSizeIsRefusedBeforeRasterising) {
  // The second member is the part of the message that must appear. 1e39 is a finite number but too
  // large, while 1e400 is already past what a double holds and so counts as not finite. A viewBox
  // is judged as well when it supplies the size.
  const std::vector<std::pair<std::string, const char*>> cases = {
      {R"(<svg width="-5" height="10">)", "width is not positive"},
      {R"(<svg width="10" height="0">)", "height is not positive"},
      {R"(<svg width="1e39" height="10">)", "width is larger than"},
      {R"(<svg width="inf" height="10">)", "width is not a finite number"},
      {R"(<svg width="10" height="1e400">)", "height is not a finite number"},
      {R"(<svg width="-50%" viewBox="0 0 10 10">)", "width is not positive"},
      {R"(<svg viewBox="0 0 -10 10">)", "viewBox size is not positive"},
      {R"(<svg viewBox="0 0 nan 10">)", "viewBox is not finite"},
      {R"(<svg viewBox="0 0 100000 10">)", "larger than"},
  };
  // Checks each fault twice: in the text directly, then through a cache that meets the same text
  // as a file.
  for (const auto& [root, fault] : cases) {
    const std::string svg = root + R"(<rect width="10" height="5"/></svg>)";
    const auto found = engine::SvgSizeFault(svg);
    ASSERT_TRUE(found.has_value()) << root;
    EXPECT_NE(found->find(fault), std::string::npos) << root << ": " << *found;
    // A new watch and a new cache for every case, so the count starts at zero and nothing
    // remembered about the previous bad.svg, which has the same path, can answer for this one.
    LogWatch log;
    TextureCache pictures(*target);
    const fs::path file = folder.Write("bad.svg", svg);
    // Compares addresses, not looks: the cache must hand out its one shared placeholder.
    EXPECT_EQ(&pictures.Get(file, 32, 32), &pictures.Placeholder()) << root;
    EXPECT_EQ(pictures.NaturalSize(file), std::nullopt) << root;
    // Both the picture and its natural size have been asked for by now, yet one warning is
    // allowed.
    EXPECT_EQ(log.Count(LogLevel::Warning, fault), 1) << root;
  }
  // Having no readable size is not a fault. The em root and the bare root give no size in the test
  // above, and still nothing is reported against them here.
  for (const char* fine : {R"(<svg width="40" height="20">)", R"(<svg width="3em" height="2em">)", R"(<svg>)",
                           R"(<svg width="100%" height="100%" viewBox="0 0 10 20">)"})
    EXPECT_EQ(engine::SvgSizeFault(fine), std::nullopt) << fine;
  // Every shipped picture passes.
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(BUNSTACK_SOURCE_ASSETS) / "Resources")) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(engine::SvgSizeFault(text), std::nullopt) << entry.path();
  }
}

TEST_F(RenderTest, FillRectCoversItsPixelsAndBlends) {
  target->BeginFrame(kBlack);
  // Covers x 10 to 29 and y 10 to 19: the far edges, 30 and 20, belong to the neighbours. The
  // probes below sit on both sides of those edges.
  target->FillRect({10, 10, 20, 10}, kRed);
  // Alpha 128 over black leaves 255 * 128 / 255 = 128 of red, and the frame itself stays opaque.
  target->FillRect({40, 10, 10, 10}, Color{255, 0, 0, 128});
  target->EndFrame();
  EXPECT_TRUE(Near(Pixel(10, 10), kRed));
  EXPECT_TRUE(Near(Pixel(29, 19), kRed));
  EXPECT_TRUE(Near(Pixel(30, 19), kBlack));
  EXPECT_TRUE(Near(Pixel(29, 20), kBlack));
  EXPECT_TRUE(Near(Pixel(9, 10), kBlack));
  EXPECT_TRUE(Near(Pixel(45, 15), Color{128, 0, 0, 255}));
  // Valid columns run from 0 to kWidth - 1, so a read at kWidth gives no value instead of a
  // neighbouring pixel.
  EXPECT_FALSE(target->ReadPixel(kWidth, 0).has_value());
}

TEST_F(RenderTest, TexturePlacementTintFlipAndSourcePart) {
  TextureCache pictures(*target);
  // Asked for at its natural size, so the drawing below maps one texel to one pixel and the colour
  // change falls on a pixel edge.
  const engine::Texture& split = pictures.Get(folder.Write("split.svg", SplitSvg()), 40, 20);
  ASSERT_EQ(split.Size(), (PixelSize{40, 20}));
  struct Case {
    const char* name;
    DrawOptions options;
    Color left;
    Color right;
  };
  // A tint multiplies channel by channel: cyan turns red to black and leaves blue alone. At half
  // alpha, red over grey 50 is 255 * 128 / 255 + 50 * 127 / 255, about 153, and the other channels
  // keep about 25. Source parts are fractions of the texture, so the right half is stretched over
  // the whole rectangle, and a part of no width draws nothing.
  const std::vector<Case> cases = {
      {"plain", DrawOptions(), kRed, kBlue},
      {"flipX", DrawOptions().WithFlip(true, false), kBlue, kRed},
      {"flipY", DrawOptions().WithFlip(false, true), kRed, kBlue},
      {"turned 180", DrawOptions().WithAngle(180), kBlue, kRed},
      {"tint", DrawOptions().WithTint({0, 255, 255, 255}), kBlack, kBlue},
      {"half alpha", DrawOptions().WithTint({255, 255, 255, 128}), Color{153, 25, 25, 255}, Color{25, 25, 153, 255}},
      {"right half", DrawOptions().WithSource({0.5f, 0, 0.5f, 1}), kBlue, kBlue},
      {"fill zero", DrawOptions().WithSource({0, 0, 0, 1}), kGrey, kGrey},
  };
  for (const Case& c : cases) {
    // Clearing to grey each time removes the previous case's picture. Grey also differs from red,
    // blue and black, so undrawn pixels stand out.
    target->BeginFrame(kGrey);
    target->DrawTexture(split, {10, 10, 40, 20}, c.options);
    target->EndFrame();
    // The picture covers x 10 to 49 with its middle at 30. Columns 15 and 45 lie well inside the
    // halves, away from any filtering at the seam.
    EXPECT_TRUE(Near(Pixel(15, 20), c.left)) << c.name;
    EXPECT_TRUE(Near(Pixel(45, 20), c.right)) << c.name;
    // These two points lie outside the rectangle and must stay grey, which catches a flip or turn
    // about the wrong centre.
    EXPECT_TRUE(Near(Pixel(5, 5), kGrey)) << c.name;
    EXPECT_TRUE(Near(Pixel(55, 20), kGrey)) << c.name;
  }
}

TEST_F(RenderTest, ClipKeepsDrawingInsideAndAnEmptyClipHidesIt) {
  struct Case {
    const char* name;
    std::optional<RectF> clip;
    Color inside;   // at (10, 10)
    Color outside;  // at (50, 10)
  };
  // The zero-width row separates an empty clip, which hides everything, from no clip at all, which
  // hides nothing. The off-frame row does the same for a clip that misses the target entirely.
  const std::vector<Case> cases = {
      {"left half", RectF{0, 0, 32, 48}, kRed, kGrey},
      {"zero width", RectF{10, 10, 0, 20}, kGrey, kGrey},
      {"off the frame", RectF{-50, -50, 10, 10}, kGrey, kGrey},
      {"none", std::nullopt, kRed, kRed},
  };
  for (const Case& c : cases) {
    target->BeginFrame(kGrey);
    // Starts from a one-pixel clip, so each case has to replace or remove an existing clip.
    // Without it, the last case would pass even if ClearClip did nothing.
    target->SetClip({0, 0, 1, 1});
    if (c.clip) {
      target->SetClip(*c.clip);
    } else {
      target->ClearClip();
    }
    // The clip is reported as it was given, including one with no width, and as no value once
    // cleared.
    EXPECT_EQ(target->Clip(), c.clip) << c.name;
    target->FillRect({0, 0, kWidth, kHeight}, kRed);
    // The line runs through both sampled points. Either the fill or the line ignoring the clip
    // would be enough to turn the outside point red.
    target->DrawLine(0, 10, kWidth, 10, kRed);
    target->EndFrame();
    EXPECT_TRUE(Near(Pixel(10, 10), c.inside)) << c.name;
    EXPECT_TRUE(Near(Pixel(50, 10), c.outside)) << c.name;
  }
}

TEST_F(RenderTest, SvgIsRasterisedAtTheDrawnSizeRoundedToEightPixels) {
  struct Case {
    PixelSize natural;
    PixelSize requested;
    PixelSize texture;
  };
  // The longer side is rounded up to a multiple of 8 and the other follows the natural
  // proportions: 100 by 50 drawn at 50 by 25 becomes 56 by 28. A zero side is worked out from the
  // other, and two zeros mean the natural size. The last row stops at 4096, where the short side
  // is 40.96, rounded to 41.
  const std::vector<Case> cases = {
      {{64, 64}, {30, 30}, {32, 32}},       {{64, 64}, {128, 120}, {128, 128}}, {{100, 50}, {50, 25}, {56, 28}},
      {{100, 50}, {0, 25}, {56, 28}},       {{50, 100}, {25, 50}, {28, 56}},    {{64, 64}, {0, 0}, {64, 64}},
      {{1000, 10}, {8000, 80}, {4096, 41}},
  };
  TextureCache pictures(*target);
  for (const Case& c : cases) {
    // Named by natural size, so files of different shape never share a cache entry. Rows with the
    // same natural size rewrite identical contents.
    const std::string name = std::to_string(c.natural.width) + "x" + std::to_string(c.natural.height);
    const fs::path file = folder.Write(name + ".svg", FilledSvg(c.natural.width, c.natural.height, "#00ff00"));
    EXPECT_EQ(pictures.Get(file, c.requested.width, c.requested.height).Size(), c.texture)
        << c.natural.width << "x" << c.natural.height << " at " << c.requested.width << "x" << c.requested.height;
  }

  // Two sizes of one file are two live textures; asking again uploads nothing.
  const fs::path file = folder.Write("two.svg", FilledSvg(64, 64, "#00ff00"));
  const engine::Texture& small = pictures.Get(file, 32, 32);
  const engine::Texture& large = pictures.Get(file, 128, 128);
  // Taken after both sizes exist, so growth in this number below would mean a repeated request had
  // missed the cache.
  const std::size_t uploads = pictures.UploadCount();
  EXPECT_NE(&small, &large);
  EXPECT_EQ(&pictures.Get(file, 32, 32), &small);
  // 125 rounds up to 128, so a slightly different drawn size finds the large texture instead of
  // making a third one.
  EXPECT_EQ(&pictures.Get(file, 125, 128), &large);
  EXPECT_EQ(pictures.UploadCount(), uploads);
  // The first reference is read again after the later requests: making the second size must
  // neither move nor resize the first.
  EXPECT_EQ(small.Size(), (PixelSize{32, 32}));
  EXPECT_EQ(large.Size(), (PixelSize{128, 128}));
  EXPECT_EQ(pictures.NaturalSize(file), (PixelSize{64, 64}));
}

// One request comes before the loop and kSizesPerFile requests inside it, one more than a file may
// hold. Were the limit 4, the sides would be 8, then 16, 24, 32 and 40, and the slot that held 8
// would end up holding 40.
TEST_F(RenderTest, SizesBeyondThePerFileLimitReuseTheOldestTexture) {
  TextureCache pictures(*target);
  const fs::path file = folder.Write("many.svg", FilledSvg(64, 64, "#00ff00"));
  const engine::Texture& first = pictures.Get(file, 8, 8);
  // Each side is a different multiple of 8, so rounding cannot merge two requests. The zero height
  // follows the width of this square picture.
  for (std::size_t i = 1; i <= TextureCache::kSizesPerFile; ++i) {
    (void)pictures.Get(file, static_cast<int>(8 * (i + 1)), 0);
  }
  EXPECT_EQ(pictures.TextureCount(), TextureCache::kSizesPerFile);
  // The first slot was the least recently used, so it now holds the newest size.
  EXPECT_EQ(first.Width(), static_cast<int>(8 * (TextureCache::kSizesPerFile + 1)));
}

// Many pictures shown at once, each at many sizes, never hold more than the budget: the least
// recently used go first, and asking for one again makes it anew.
TEST_F(RenderTest, PicturesShownTogetherStayWithinTheMemoryBudget) {
  // Four bytes a pixel make 16384 bytes for a 64 by 64 texture, so the budget is 81920. Keeping
  // all twelve files at both sizes would need 245760, three times as much, and room has to be made
  // within a single frame.
  constexpr std::size_t kPicture = std::size_t{4} * 64 * 64;
  constexpr std::size_t kBudget = 5 * kPicture;
  TextureCache pictures(*target, kBudget);
  std::vector<fs::path> files;
  files.reserve(12);
  for (int i = 0; i < 12; ++i)
    files.push_back(folder.Write("p" + std::to_string(i) + ".svg", FilledSvg(64, 64, "#00ff00")));
  for (int frame = 0; frame < 3; ++frame) {
    // Opens a new frame for the cache; Frame() below gives the number that uses are stamped with.
    pictures.BeginFrame();
    for (const fs::path& file : files) {
      for (const int side : {32, 64}) {
        // Used up before the next request. A later Get may take the room of this texture, so the
        // reference is not kept across calls.
        const engine::Texture& shown = pictures.Get(file, side, side);
        EXPECT_EQ(shown.Size(), (PixelSize{side, side})) << file << " at " << side;
        // Records the use the way drawing would, which puts every texture in the current frame.
        // The budget must hold even then.
        shown.MarkUsed(pictures.Frame());
        // Checked after each request rather than once a frame, so passing the limit for a moment
        // fails too.
        EXPECT_LE(pictures.PixelBytes(), kBudget);
      }
    }
  }
  // The first pictures gave their room to the later ones and come back when asked for.
  const engine::Texture& first = pictures.Get(files.front(), 64, 64);
  EXPECT_EQ(first.Size(), (PixelSize{64, 64}));
  EXPECT_LE(pictures.PixelBytes(), kBudget);
}

TEST_F(RenderTest, MissingOrBrokenPictureWarnsOnceAndShowsThePlaceholder) {
  LogWatch log;
  TextureCache pictures(*target);
  // Covers both loaders, SVG and bitmap, each with a file that is absent and one whose contents
  // cannot be read.
  const std::vector<fs::path> files = {
      folder.Path() / "missing.svg",
      folder.Path() / "missing.png",
      folder.Write("broken.svg", "this is not a picture"),
      folder.Write("broken.png", "neither is this"),
  };
  for (const fs::path& file : files) {
    EXPECT_EQ(&pictures.Get(file, 32, 32), &pictures.Placeholder()) << file;
    EXPECT_EQ(&pictures.Get(file), &pictures.Placeholder()) << file;
    EXPECT_EQ(pictures.NaturalSize(file), std::nullopt) << file;
    // Three requests have been made for this file by now. The filter on the path keeps warnings
    // about the other files in the shared log out of the count.
    EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), 1) << file;
  }
  // The placeholder is not counted among the textures, and a failed file leaves no entry of its
  // own.
  EXPECT_EQ(pictures.TextureCount(), 0u);

  target->BeginFrame(kGrey);
  target->DrawTexture(pictures.Placeholder(), {0, 0, 16, 16});
  target->EndFrame();
  // Magenta at (0, 0) and (2, 2) with black at (2, 0) shows that the checks alternate along both
  // axes, which plain stripes would not.
  EXPECT_TRUE(Near(Pixel(0, 0), Color{255, 0, 255, 255}));
  EXPECT_TRUE(Near(Pixel(2, 0), kBlack));
  EXPECT_TRUE(Near(Pixel(2, 2), Color{255, 0, 255, 255}));
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheFrameThatLoadsBack) {
  target->BeginFrame(kBlue);
  target->FillRect({0, 0, 10, 10}, kRed);
  target->EndFrame();
  const fs::path shot = folder.Path() / "frame.png";
  ASSERT_TRUE(target->SaveScreenshot(shot));

  // Loaded through SDL_image directly, so that the file is judged apart from the engine's own
  // picture cache.
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loader may return another pixel layout. RGBA32 fixes the bytes in memory as red, green,
  // blue, alpha on any byte order, which the reader below depends on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ((PixelSize{rgba->w, rgba->h}), (PixelSize{kWidth, kHeight}));
  // Rows are stepped by the surface's pitch, not by width times 4, since a row may end in padding.
  const auto at = [&](int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch +
                     static_cast<std::ptrdiff_t>(x) * 4;
    return Color{p[0], p[1], p[2], p[3]};
  };
  EXPECT_TRUE(Near(at(2, 2), kRed));
  EXPECT_TRUE(Near(at(50, 40), kBlue));
  SDL_FreeSurface(rgba);

  // The same file as a picture: PNGs load at their own size.
  TextureCache pictures(*target);
  EXPECT_EQ(pictures.NaturalSize(shot), (PixelSize{kWidth, kHeight}));
  // The requested 8 by 8 is ignored: only SVGs are rasterised per drawn size, and scaling a bitmap
  // is left to the draw call.
  EXPECT_EQ(pictures.Get(shot, 8, 8).Size(), (PixelSize{kWidth, kHeight}));
  target->BeginFrame(kBlack);
  target->DrawTexture(pictures.Get(shot), {0, 0, kWidth, kHeight});
  target->EndFrame();
  EXPECT_TRUE(Near(Pixel(2, 2), kRed));
  EXPECT_TRUE(Near(Pixel(50, 40), kBlue));
}

TEST_F(RenderTest, ScreenshotThatCannotBeWrittenReturnsFalseAndLogs) {
  // A finished frame exists before any saving is tried, so the failures below come from the paths
  // alone.
  target->BeginFrame(kBlue);
  target->EndFrame();
  const fs::path notAFolder = folder.Write("file", "x");
  const fs::path missing = folder.Path() / "no" / "such" / "folder";
  // The reason is a fragment of the expected message. The paths cover a file used as a folder, a
  // folder that does not exist, a device and a place where no file can be created; the last two
  // exist on Linux.
  struct Case {
    fs::path file;
    const char* reason;
  } cases[] = {{notAFolder / "frame.png", "is not a folder"},
               {missing / "frame.png", "there is no folder"},
               {"/dev/full", "is not a regular file"},
               {"/proc/version", "cannot create a file in /proc"}};
  for (const Case& c : cases) {
    // A new watch for each path, as several of them end in the same file name, which is what the
    // log is searched for.
    LogWatch log;
    std::string why;
    EXPECT_FALSE(target->SaveScreenshot(c.file, &why)) << c.file;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.file << ": " << why;
    EXPECT_EQ(log.Count(LogLevel::Error, c.file.filename().string()), 1) << c.file;
  }
  EXPECT_FALSE(fs::exists(folder.Path() / "no")) << "no folder is made";
  EXPECT_TRUE(fs::is_character_file("/dev/full")) << "a device is never replaced";
}

TEST_F(RenderTest, TextRendersMeasuresAndWraps) {
  TextCache text(*target);
  // Returns a pointer because there may be nothing to draw; the cache keeps ownership.
  const engine::Texture* hello = text.Render("Hello", TextCache::DefaultFont(), 24);
  ASSERT_NE(hello, nullptr);
  EXPECT_GT(hello->Width(), 20);
  EXPECT_GT(hello->Height(), 20);
  EXPECT_EQ(text.Measure("Hello", TextCache::DefaultFont(), 24), hello->Size());
  // The same pointer shows a cache hit. One upload in total also shows that the measuring in
  // between made no texture.
  EXPECT_EQ(text.Render("Hello", TextCache::DefaultFont(), 24), hello);
  EXPECT_EQ(text.UploadCount(), 1u);
  EXPECT_GT(text.Measure("Hello", TextCache::BoldFont(), 24).width, 0);
  EXPECT_GT(text.LineHeight(TextCache::DefaultFont(), 24), 24);

  const std::string sentence = "a label long enough to need several lines";
  const PixelSize oneLine = text.Measure(sentence, TextCache::DefaultFont(), 16);
  // The last argument is the wrap width in pixels. The words must stay within it and, at this
  // size, take at least three lines.
  const PixelSize wrapped = text.Measure(sentence, TextCache::DefaultFont(), 16, 100);
  EXPECT_LE(wrapped.width, 100);
  EXPECT_GE(wrapped.height, 3 * oneLine.height);
  EXPECT_GT(text.Measure("two\nlines", TextCache::DefaultFont(), 16).height,
            text.Measure("two", TextCache::DefaultFont(), 16).height);
  // No text has no glyphs, so callers get null rather than an empty texture.
  EXPECT_EQ(text.Render("", TextCache::DefaultFont(), 16), nullptr);

  // White glyphs take the tint: some pixel of the word turns red.
  target->BeginFrame(kBlack);
  // Drawn at the texture's own size, so glyph pixels arrive unscaled and solid strokes keep the
  // full tint.
  const RectF area{0, 0, static_cast<float>(hello->Width()), static_cast<float>(hello->Height())};
  target->DrawTexture(*hello, area, DrawOptions().WithTint(kRed));
  target->EndFrame();
  int red = 0;
  // The word may be larger than the target; staying within both avoids reads that give no pixel.
  for (int y = 0; y < std::min(hello->Height(), kHeight); ++y) {
    for (int x = 0; x < std::min(hello->Width(), kWidth); ++x) {
      const Color c = Pixel(x, y);
      // The thresholds count only nearly pure red, leaving out the darker antialiased edges. More
      // than 20 such pixels rule out a stray dot.
      red += c.r > 200 && c.g < 30 && c.b < 30 ? 1 : 0;
    }
  }
  EXPECT_GT(red, 20);
}

TEST_F(RenderTest, TextCacheForgetsTheLeastRecentlyUsedString) {
  // Room for three strings. a, b and c fill it, the second a only refreshes its age, and d then
  // pushes out b: four uploads. The next round hits a, c and d, and asking for b again makes the
  // fifth.
  TextCache text(*target, 3);
  const auto render = [&](const char* s) { return text.Render(s, TextCache::DefaultFont(), 12); };
  for (const char* s : {"a", "b", "c", "a", "d"}) ASSERT_NE(render(s), nullptr) << s;
  EXPECT_EQ(text.Size(), 3u);
  EXPECT_EQ(text.UploadCount(), 4u);
  for (const char* s : {"a", "c", "d"}) ASSERT_NE(render(s), nullptr) << s;
  EXPECT_EQ(text.UploadCount(), 4u);  // all hits
  ASSERT_NE(render("b"), nullptr);
  EXPECT_EQ(text.UploadCount(), 5u);  // "b" had gone
  EXPECT_EQ(text.Size(), 3u);
}

TEST_F(RenderTest, MissingFontLogsOnceAndDrawsNothing) {
  LogWatch log;
  TextCache text(*target);
  // Never written, so opening it must fail. Different strings then show that the failure is
  // remembered for the font and not for one text.
  const fs::path font = folder.Path() / "no-such-font.ttf";
  EXPECT_EQ(text.Render("Hi", font, 20), nullptr);
  EXPECT_EQ(text.Render("Hi again", font, 20), nullptr);
  EXPECT_EQ(text.Measure("Hi", font, 20), (PixelSize{0, 0}));
  EXPECT_EQ(text.LineHeight(font, 20), 0);
  // Rendering, measuring and asking for the line height all met the missing font; together they
  // may log one error.
  EXPECT_EQ(log.Count(LogLevel::Error, font.string()), 1);
}

TEST_F(RenderTest, DeviceResetUploadsAgainAndKeepsPictureReferences) {
  TextureCache pictures(*target);
  TextCache text(*target);
  const engine::Texture& red = pictures.Get(folder.Write("red.svg", FilledSvg(16, 16, "#ff0000")), 16, 16);
  ASSERT_NE(text.Render("Hi", TextCache::DefaultFont(), 12), nullptr);
  // Taken before the reset, so the check below counts just the picture's second upload.
  const std::size_t uploads = pictures.UploadCount();

  SDL_Event reset{};
  reset.type = SDL_RENDER_TARGETS_RESET;
  // SDL runs event watchers while the event is being pushed. Flushing it from the queue right
  // afterwards means the target cannot depend on somebody polling for it.
  ASSERT_EQ(SDL_PushEvent(&reset), 1) << SDL_GetError();
  SDL_FlushEvent(SDL_RENDER_TARGETS_RESET);

  // The new uploads are visible as soon as the frame begins, before any drawing. Pictures are
  // uploaded again in place, while the text cache is emptied and makes its strings anew on
  // request.
  target->BeginFrame(kGrey);
  EXPECT_EQ(pictures.UploadCount(), uploads + 1);
  EXPECT_EQ(text.Size(), 0u);
  // The reference from before the reset is used without asking the cache again, as scene objects
  // do when they hold on to a picture.
  target->DrawTexture(red, {0, 0, 16, 16});
  target->EndFrame();
  EXPECT_TRUE(Near(Pixel(8, 8), kRed));
  EXPECT_EQ(red.Size(), (PixelSize{16, 16}));
}

// A drawn size a scene's scale can make absurd, or no number at all, asks for the largest
// texture the cache makes, never for a side past it (nor an int out of range on the way).
TEST_F(RenderTest, APictureDrawnAtAnAbsurdSizeGetsTheLargestTexture) {
  TextureCache pictures(*target);
  (void)folder.Write("red.svg", FilledSvg(16, 16, "#ff0000"));
  // Lets the reference find the picture by the bare name "red" in the test's folder.
  engine::Resources resources({folder.Path()});
  // Too large, too large and negative, infinite and not a number: converting any of these straight
  // to an int is undefined, so they must be held to a range first.
  for (const float size : {1.125e31f, -1.125e31f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    for (const auto sizing : {engine::PictureRef::Sizing::Exact, engine::PictureRef::Sizing::Stepped}) {
      SCOPED_TRACE(size);
      // A new reference for every combination, so a texture found for an earlier size cannot
      // answer for this one.
      engine::PictureRef picture;
      picture.SetPath("red");
      const engine::Texture* texture = picture.Get(&pictures, &resources, size, 8.0f, sizing);
      ASSERT_NE(texture, nullptr);
      EXPECT_LE(texture->Size().width, TextureCache::kMaxSide);
      EXPECT_LE(texture->Size().height, TextureCache::kMaxSide);
    }
  }
}

TEST_F(RenderTest, CachesOutlivedByTheirTargetLetGoSafely) {
  TextureCache pictures(*target);
  TextCache text(*target);
  (void)pictures.Get(folder.Write("red.svg", FilledSvg(16, 16, "#ff0000")), 16, 16);
  (void)text.Render("Hi", TextCache::DefaultFont(), 12);
  // Destroys the target while both caches still exist. They must notice, both here and when they
  // are destroyed at the end of the test.
  target.reset();
  EXPECT_EQ(pictures.TextureCount(), 0u);
  EXPECT_EQ(text.Render("Hi", TextCache::DefaultFont(), 12), nullptr);
  // The result is still a valid reference, but to a texture with nothing in it, so callers need no
  // null check.
  EXPECT_TRUE(pictures.Get(folder.Path() / "red.svg").Empty());
}

// SDL reads the environment before hints, and ctest sets SDL_VIDEODRIVER, so force it.
class VideoDriver {
 public:
  // Override priority is what lets the hint win over the environment variable. It must be in place
  // before video starts, since SDL picks its driver then.
  explicit VideoDriver(const char* name) { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE); }
  // Takes the override away again, so a later test in this process gets the driver the environment
  // asks for.
  ~VideoDriver() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
  VideoDriver(const VideoDriver&) = delete;
  VideoDriver& operator=(const VideoDriver&) = delete;
};

TEST(RenderWindowTest, WindowDrawsAndReadsBackAfterPresent) {
  // Declared ahead of the context so that the hint is set when video starts. It is also destroyed
  // last, after the window and the context are gone.
  VideoDriver dummy("dummy");
  SdlContext sdl(SdlContext::Video::On);
  auto window = RenderTarget::CreateWindow("render test", 64, 48);
  EXPECT_FALSE(window->IsHeadless());
  EXPECT_EQ(window->Width(), 64);
  EXPECT_EQ(window->Height(), 48);
  EXPECT_FLOAT_EQ(window->PixelsPerPoint(), 1.0f);

  TextureCache pictures(*window);
  TempFolder folder;
  const engine::Texture& red = pictures.Get(folder.Write("red.svg", FilledSvg(16, 16, "#ff0000")), 16, 16);
  window->BeginFrame(kBlue);
  window->DrawTexture(red, {0, 0, 16, 16});
  window->EndFrame();
  // Read after the frame went to the screen: the window keeps its own copy.
  EXPECT_TRUE(Near(window->ReadPixel(8, 8).value_or(kBlack), kRed));
  EXPECT_TRUE(Near(window->ReadPixel(40, 40).value_or(kBlack), kBlue));
  EXPECT_TRUE(window->SaveScreenshot(folder.Path() / "window.png"));

  // A resized window draws the next frame at its new size, edge to edge.
  SDL_SetWindowSize(window->SdlWindow(), 80, 60);
  window->BeginFrame(kBlue);
  EXPECT_EQ((PixelSize{window->Width(), window->Height()}), (PixelSize{80, 60}));
  window->FillRect({0, 0, 80, 60}, kRed);
  window->EndFrame();
  // The last pixel of the new size. Drawing still confined to 64 by 48 would not reach it.
  EXPECT_TRUE(Near(window->ReadPixel(79, 59).value_or(kBlack), kRed));

  window->ToggleFullscreen();
  EXPECT_TRUE(window->IsFullscreen());
  window->ToggleFullscreen();
  EXPECT_FALSE(window->IsFullscreen());
}

TEST(RenderWindowTest, NoDisplayIsAnErrorWithSdlsMessage) {
  VideoDriver none("no-such-driver");
  try {
    SdlContext sdl(SdlContext::Video::On);
    // Reached only if the constructor did not throw, in which case the rest of the test would
    // prove nothing.
    FAIL() << "a display opened";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-driver"), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

// The window opens inside the display's usable area: at most 90 % of its height, 9:16, centred,
// a kept size held to those bounds.
TEST(WindowFitTest, FitsTheUsableAreaKeeping9By16) {
  struct Case {
    engine::WindowRect usable;
    std::optional<engine::WindowSize> kept;
    engine::WindowRect expected;
  };
  // In the first row 90 % of 1050 is 945 and 945 * 9 / 16 rounds to 532; centring gives (1920 -
  // 532) / 2 = 694 and 52.5, cut to 52. Centring adds the area's own corner, so the second row's y
  // is 30 + 225 = 255. In the last row the width of 400 limits the height to 711, well below 90 %
  // of 1800.
  const Case cases[] = {
      {{0, 0, 1920, 1050}, std::nullopt, {694, 52, 532, 945}},                     // a 1080p desktop with a panel
      {{0, 30, 2560, 1410}, engine::WindowSize{540, 960}, {1010, 255, 540, 960}},  // the kept size fits
      {{0, 0, 1920, 1050}, engine::WindowSize{900, 1600}, {694, 52, 532, 945}},    // kept too big: clamped
      {{1920, 0, 1280, 1024}, engine::WindowSize{10, 20}, {2515, 432, 90, 160}},   // tiny: a usable minimum
      {{0, 0, 400, 1800}, std::nullopt, {0, 544, 400, 711}},                       // narrow and tall: width bound
  };
  for (const Case& c : cases) {
    const engine::WindowRect got = engine::FitWindow(c.usable, c.kept);
    EXPECT_EQ(got, c.expected) << got.x << "," << got.y << " " << got.width << "x" << got.height;
    // These bounds do not depend on the expected numbers. They also cover a display that starts at
    // x 1920, where leaving out the offset would put the window on its neighbour.
    EXPECT_GE(got.x, c.usable.x);
    EXPECT_GE(got.y, c.usable.y);
    EXPECT_LE(got.x + got.width, c.usable.x + c.usable.width);
    EXPECT_LE(got.y + got.height, c.usable.y + c.usable.height);
  }
}

}  // namespace
