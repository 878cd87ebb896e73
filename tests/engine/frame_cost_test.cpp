// The shortcuts that keep a frame cheap on the software renderer, read back from an offscreen
// frame: one fill per pixel for the background (bars still black), pictures made at exactly
// the size they are drawn (a scale tween still paying only per 8 px step), and text inked in
// its colour once the colour holds still.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "tests/engine/draw_fixture.h"

namespace {

using drawtest::CameraNode;
using drawtest::CanvasNode;
using drawtest::DrawWorld;
using drawtest::Json;
using drawtest::Near;
using drawtest::Stretch;
using drawtest::UiNode;
using engine::Color;
using engine::PixelSize;
using engine::Vec2;

// Proves the rendering shortcuts from two sides: pixels read from the offscreen frame show that
// the picture is right, and upload counters show how much work it took. Each test loads a scene
// into a DrawWorld with pixels, runs frames and compares both. The counters only grow while a
// world lives, so the tests compare them with a known or remembered count. How many frames run
// between two checks matters, because pictures and text are remade only once their size or colour
// has held still for a while.
constexpr Color kBlack{0, 0, 0, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

// 40 x 20: red left half, blue right half.
constexpr const char* kSplitSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="20" height="20" fill="#ff0000"/>)"
    R"(<rect x="20" width="20" height="20" fill="#0000ff"/></svg>)";

// With an aspect of 1 the viewport is a centred 100 x 100 square, so the 200 px side has bars at
// 0..50 and 150..200. The probes at 10 and 190 fall in the bars and the one at 100 in the middle.
TEST(FrameFillTest, BarsStayBlackAndEveryCameraClearsItsViewport) {
  struct Probe {
    int x, y;
    Color expected;
  };
  struct Case {
    const char* name;
    int width, height;
    Json cameras;
    std::vector<Probe> probes;
  };
  Json side = CameraNode(5, 0, "#0000ff");
  side["name"] = "Side Camera";
  // The right half of the frame, x 50..100. The other camera covers the whole frame, so the probe
  // at x = 75 turns blue only if this one clears its part afterwards.
  side["components"][0]["viewport"] = {0.5, 0, 0.5, 1};
  side["components"][0]["depth"] = 1;
  const std::vector<Case> cases = {
      {"letterbox",
       100,
       200,
       Json::array({CameraNode(5, 1, "#00ff00")}),
       {{50, 10, kBlack}, {50, 100, kGreen}, {50, 190, kBlack}}},
      {"pillarbox",
       200,
       100,
       Json::array({CameraNode(5, 1, "#00ff00")}),
       {{10, 50, kBlack}, {100, 50, kGreen}, {190, 50, kBlack}}},
      {"see-through background over black",
       100,
       100,
       Json::array({CameraNode(5, 0, "#00ff0080")}),
       {{50, 50, Color{0, 128, 0, 255}}}},
      {"a second camera over the first",
       100,
       100,
       Json::array({CameraNode(5, 0, "#ff0000"), side}),
       {{25, 50, kRed}, {75, 50, kBlue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawWorld w(DrawWorld::WithPixels{}, c.width, c.height);
    ASSERT_TRUE(w.Load(c.cameras));
    // Left over from an earlier frame: the frame must paint over it everywhere.
    w.target->BeginFrame(Color{255, 0, 255, 255});
    // Magenta is in no expected colour, so an unpainted pixel shows up at once. It also checks
    // what the see-through background is mixed with: half green over magenta would give about
    // (127, 128, 127), while over black it gives (0, 128, 0).
    w.target->EndFrame();
    w.Frame();
    for (const Probe& p : c.probes) EXPECT_TRUE(Near(w.Pixel(p.x, p.y), p.expected)) << p.x << "," << p.y;
  }
}

TEST(ExactPictureTest, CacheStretchesToTheExactSizeOnce) {
  DrawWorld w(DrawWorld::WithPixels{}, 100, 100);
  w.folder.Write("Split.svg", kSplitSvg);
  const auto file = w.folder.Root() / "Split.svg";
  // This reference is kept while another size is requested, so the cache must not move or drop the
  // first texture when it adds the second.
  const engine::Texture& square = w.textures->GetExact(file, 30, 30);
  EXPECT_EQ(square.Size(), (PixelSize{30, 30}));
  EXPECT_EQ(w.textures->GetExact(file, 21, 10).Size(), (PixelSize{21, 10}));
  // Taken after both sizes exist, so asking for 30 x 30 again must return the same object without
  // another upload.
  const std::size_t uploads = w.textures->UploadCount();
  EXPECT_EQ(&w.textures->GetExact(file, 30, 30), &square);
  EXPECT_EQ(w.textures->UploadCount(), uploads);

  // Squeezed into a square the halves keep to their sides.
  w.target->BeginFrame(kGreen);
  w.target->DrawTexture(square, {10, 10, 30, 30});
  w.target->EndFrame();
  // Drawn at x 10..40, the 40 x 20 picture squeezed to 30 x 30 changes colour at x = 25. A picture
  // that was cropped or given margins instead of stretched would move that boundary.
  EXPECT_TRUE(Near(w.Pixel(12, 25), kRed));
  EXPECT_TRUE(Near(w.Pixel(37, 25), kBlue));
  EXPECT_TRUE(Near(w.Pixel(41, 25), kGreen));
}

TEST(ExactPictureTest, HeldSizeIsDrawnExactlyAndATweenPaysOnlyPerStep) {
  DrawWorld w(DrawWorld::WithPixels{}, 100, 100);
  w.folder.Write("Images/Split.svg", kSplitSvg);
  const Json renderer{{"type", "SpriteRenderer"}, {"image", "Images/Split"}, {"size", {3, 3}}};
  const Json sprite{{"name", "Sprite"}, {"components", Json::array({renderer})}};
  ASSERT_TRUE(w.Load(Json::array({CameraNode(5, 0, "#00ff00"), sprite})));
  w.Frame();
  // The first frame already makes the picture at its exact size, with no wait for the size to
  // settle.
  const std::size_t first = w.textures->UploadCount();
  EXPECT_EQ(first, 1u);
  // 30 px at 10 px per unit, centred: 35..65.
  EXPECT_TRUE(Near(w.Pixel(35, 50), kRed));
  EXPECT_TRUE(Near(w.Pixel(64, 50), kBlue));
  EXPECT_TRUE(Near(w.Pixel(66, 50), kGreen));

  // Growing 30 -> 36 px over 20 frames crosses one 8 px step: two rasterisations, not twenty.
  engine::Node& node = w.Node("Sprite");
  for (int i = 1; i <= 20; ++i) {
    // The size passes 32 px, a multiple of 8, between scale 1.06 (31.8 px) and 1.07 (32.1 px).
    // Each side of that boundary needs one picture, stretched to the size of the moment.
    node.SetLocalScale({1.0f + 0.01f * static_cast<float>(i), 1.0f + 0.01f * static_cast<float>(i)});
    w.Frame();
  }
  EXPECT_EQ(w.textures->UploadCount(), first + 2);
  // Held still for a few frames: one more, at exactly 36 px (32..68), then nothing.
  for (int i = 0; i < 4; ++i) w.Frame();
  EXPECT_EQ(w.textures->UploadCount(), first + 2) << "a pause as short as a tween's wait is no settling";
  for (int i = 0; i < 6; ++i) w.Frame();
  // Six more frames make ten at one size, so the wait has to end somewhere from the fifth to the
  // tenth. Changing that wait in the renderer means changing these two loops.
  EXPECT_EQ(w.textures->UploadCount(), first + 3);
  EXPECT_TRUE(Near(w.Pixel(32, 50), kRed));
  EXPECT_TRUE(Near(w.Pixel(67, 50), kBlue));
  // The neighbours just outside the edges must stay background; a picture left at a 40 px step
  // size would span 30..70 and cover both.
  EXPECT_TRUE(Near(w.Pixel(31, 50), kGreen));
  EXPECT_TRUE(Near(w.Pixel(68, 50), kGreen));
}

TEST(ExactPictureTest, PreserveAspectFitsThePicturesOwnShape) {
  DrawWorld w(DrawWorld::WithPixels{}, 100, 100);
  w.folder.Write("Images/Split.svg", kSplitSvg);
  // Without preserveAspect the picture would fill the whole canvas, and the two probes at y = 20
  // and y = 80 would not be green.
  const Json image{{"type", "Image"}, {"sprite", "Images/Split"}, {"preserveAspect", true}};
  // The reference resolution equals the frame size, so one canvas unit is one pixel.
  ASSERT_TRUE(w.Load(Json::array(
      {CameraNode(5, 0, "#00ff00"), CanvasNode(Json::array({UiNode("Picture", Stretch(), Json::array({image}))}),
                                               Json{{"referenceResolution", {100, 100}}})})));
  w.Frame();
  w.Frame();
  // 2:1 in a square: a 100 x 50 band across the middle.
  EXPECT_TRUE(Near(w.Pixel(10, 50), kRed));
  EXPECT_TRUE(Near(w.Pixel(90, 50), kBlue));
  EXPECT_TRUE(Near(w.Pixel(50, 20), kGreen));
  EXPECT_TRUE(Near(w.Pixel(50, 80), kGreen));
}

TEST(TextInkTest, SettledColourIsInkedAndAColourTweenRendersNothingNew) {
  DrawWorld w(DrawWorld::WithPixels{}, 100, 100);
  const Json text{{"type", "Text"}, {"text", "MM"}, {"fontSize", 40}, {"color", "#FF0000"}};
  ASSERT_TRUE(w.Load(Json::array(
      {CameraNode(5, 0, "#000000"), CanvasNode(Json::array({UiNode("Label", Stretch(), Json::array({text}))}),
                                               Json{{"referenceResolution", {100, 100}}})})));
  // Counts the pixels close to one colour over the whole frame, so the test needs no knowledge of
  // where the glyphs fall. Blended edge pixels may not match, hence the loose lower bound of 50.
  const auto inkOf = [&](Color colour) {
    int count = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) count += Near(w.Pixel(x, y), colour) ? 1 : 0;
    return count;
  };
  w.Frame();
  // One upload with red pixels on screen: a label's first colour is inked directly, with no white
  // version before it.
  EXPECT_EQ(w.texts->UploadCount(), 1u);
  EXPECT_GT(inkOf(kRed), 50);

  auto* label = w.Node("Canvas/Label").GetComponent<engine::Text>();
  for (int i = 1; i <= 10; ++i) {
    // The blue part climbs by 20 to 200 at the last step, which still fits in the 8-bit channel.
    label->SetColor(Color{255, 0, static_cast<std::uint8_t>(20 * i), 255});
    w.Frame();
  }
  EXPECT_EQ(w.texts->UploadCount(), 2u) << "white glyphs, tinted, for the whole tween";
  // The colour has to be right during the tween as well, while it still comes from tinting. The
  // same check after the third upload shows that inking does not change the look.
  EXPECT_GT(inkOf(Color{255, 0, 200, 255}), 50);
  w.Frame();
  w.Frame();
  EXPECT_EQ(w.texts->UploadCount(), 3u) << "inked once the colour holds";
  EXPECT_GT(inkOf(Color{255, 0, 200, 255}), 50);
}

}  // namespace

namespace {

// A frame under a whole opaque cover is the renderer's clear in the cover's colour: nothing is
// drawn (a software OpenGL driver builds no shader for a clear), unless letterbox bars show
// beside a cover that fills only its camera's viewport.
TEST(BlackCoverTest, NothingUnderAFullOpaqueFadeIsDrawnOrRasterised) {
  struct Case {
    const char* name;
    const char* fade;  // the overlay's colour
    Json fadeRect;
    double fitAspect;  // 0: the viewport is the frame
    bool pictureRasterised;
    bool drawsNothing;  // only the clear
    Color middle;
    Color edge;  // where the picture is red and the small fade does not reach
  };
  const Json small{{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {20, 20}}};
  const Json oversized{{"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {400, 400}}};
  const Color blue{51, 102, 255, 255};
  const std::vector<Case> cases = {
      {"fully black over the whole frame", "#000000", Stretch(), 0, false, true, kBlack, kBlack},
      {"one opaque colour over the whole frame", "#3366FF", Stretch(), 0, false, true, blue, blue},
      {"almost opaque", "#000000FE", Stretch(), 0, true, false, Color{1, 0, 0, 255}, Color{1, 0, 0, 255}},
      {"opaque but only part of the frame", "#000000", small, 0, true, false, kBlack, kRed},
      {"opaque past a letterboxed viewport", "#3366FF", oversized, 0.5, false, false, blue, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawWorld w(DrawWorld::WithPixels{}, 100, 100);
    w.folder.Write("Images/Split.svg", kSplitSvg);
    const Json picture{{"type", "Image"}, {"sprite", "Images/Split"}};
    const Json fade{{"type", "Image"}, {"color", c.fade}};
    ASSERT_TRUE(w.Load(Json::array(
        {CameraNode(5, c.fitAspect, "#00ff00"),
         CanvasNode(Json::array({UiNode("Picture", Stretch(), Json::array({picture}))}),
                    Json{{"referenceResolution", {100, 100}}}),
         CanvasNode(Json::array({UiNode("Fade", c.fadeRect, Json::array({fade}))}),
                    Json{{"referenceResolution", {100, 100}}, {"renderMode", "overlay"}, {"sortingOrder", 10}})})));
    std::vector<engine::DrawCall> calls;
    w.target->RecordCalls(&calls);
    w.Frame();
    w.target->RecordCalls(nullptr);
    EXPECT_EQ(w.textures->UploadCount() > 0, c.pictureRasterised);
    const auto painted = std::count_if(calls.begin(), calls.end(), [](const engine::DrawCall& call) {
      using Kind = engine::DrawCall::Kind;
      return call.kind == Kind::Texture || call.kind == Kind::Fill || call.kind == Kind::Line;
    });
    EXPECT_EQ(painted == 0, c.drawsNothing) << painted << " painting calls";
    EXPECT_TRUE(Near(w.Pixel(50, 50), c.middle));
    EXPECT_TRUE(Near(w.Pixel(5, 50), c.edge));
  }
}

}  // namespace
