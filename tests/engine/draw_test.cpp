// World-space drawing: camera maths with letterbox and pillarbox viewports, sprite sorting read
// back from an offscreen frame, particle bursts, and scene-file values (vectors and colours).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/draw/camera.h"
#include "engine/draw/json_values.h"
#include "engine/draw/particle_burst.h"
#include "engine/draw/sprite_renderer.h"
#include "tests/engine/draw_fixture.h"

namespace {

using drawtest::CameraNode;
using drawtest::DrawWorld;
using drawtest::Json;
using drawtest::Near;
using engine::Camera;
using engine::Color;
using engine::RectF;
using engine::Vec2;

// Checks world-space drawing by loading small scenes built as JSON into a DrawWorld, then asking
// the engine's objects or the rendered pixels what came of them. Tests that read colours build the
// world with WithPixels, load the scene and run a frame before they call Pixel. Their probe points
// follow from the camera: a half-height of 5 on a 100 px frame gives 10 px per unit, with the
// world origin at (50, 50). The camera and value tests need no frame and compare numbers, text and
// error messages.
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kGreen{0, 255, 0, 255};

// The expected viewport is the largest 9:16 rectangle centred in the window. At 540 x 1200 the
// width allows 540 / 0.5625 = 960 px of height, which leaves (1200 - 960) / 2 = 120 px above and
// below. At 1000 x 960 the height allows 540 px of width, which leaves 230 px on each side.
TEST(CameraTest, FitAspectLetterboxesAndPillarboxesWithMatchingMaths) {
  struct Case {
    int width, height;
    RectF expected;  // viewport in pixels
  };
  // 0.5625 = 9:16. A taller screen gets bars above and below, a wider one bars at the sides.
  const std::vector<Case> cases = {
      {540, 1200, {0, 120, 540, 960}},
      {1000, 960, {230, 0, 540, 960}},
      {540, 960, {0, 0, 540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    DrawWorld w(c.width, c.height);
    Json camera = CameraNode(5, 0.5625);
    // Off the origin on purpose: a conversion that ignores the camera's position would still pass
    // with the camera at (0, 0).
    camera["position"] = {1, 2};
    ASSERT_TRUE(w.Load(Json::array({camera})));
    const Camera* cam = w.drawing->MainCamera();
    ASSERT_NE(cam, nullptr);
    const RectF r = cam->ScreenRect();
    EXPECT_TRUE(r == c.expected) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    const engine::Viewport v = cam->ViewportRect();
    EXPECT_NEAR(v.x * c.width, c.expected.x, 0.01);
    EXPECT_NEAR((1 - v.y - v.h) * c.height, c.expected.y, 0.01) << "viewport fractions start bottom left";
    // All three viewports are 960 px high and show 2 * 5 units, so the scale is 960 / 10 = 96
    // whatever the bars take.
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 96.0f);

    const Vec2 centre{c.expected.x + c.expected.w / 2, c.expected.y + c.expected.h / 2};
    EXPECT_TRUE(Near(cam->WorldToScreen({1, 2}), centre));
    EXPECT_TRUE(Near(cam->WorldToScreen({1, 7}), {centre.x, c.expected.y})) << "y up in the world is y down on screen";
    // The viewport's bottom left corner: half its width is 270 / 96 = 2.8125 units left of the
    // camera, and the bottom is 5 units below it, at 2 - 5 = -3.
    EXPECT_TRUE(Near(cam->ScreenToWorld({c.expected.x, c.expected.y + c.expected.h}), {1 - 2.8125f, -3}));
    // The two conversions must undo each other outside the viewport too: x = -2 lies 3 units left
    // of the camera, past the visible 2.8125, so that point lands 18 px beyond the viewport's left
    // edge.
    for (const Vec2 p : {Vec2{3.5f, -1.25f}, Vec2{-2, 6}, Vec2{1, 2}})
      EXPECT_TRUE(Near(cam->ScreenToWorld(cam->WorldToScreen(p)), p));
  }
}

// Two overlapping squares: the one drawn last shows where they overlap.
TEST(SpriteTest, SortsByLayerThenOrderThenTreeOrder) {
  struct Case {
    const char* name;
    const char* redLayer;
    int redOrder;
    const char* blueLayer;
    int blueOrder;
    Color expected;  // red is first in the tree
  };
  // Red comes first in the tree, so tree order alone would put blue on top. Each case that expects
  // red therefore shows a layer or an order overriding the tree.
  const std::vector<Case> cases = {
      {"same layer and order: later in the tree on top", "Default", 0, "Default", 0, kBlue},
      {"higher order on top", "Default", 5, "Default", 0, kRed},
      {"layer beats order", "Foreground", -10, "Default", 10, kRed},
      {"back layer under default", "Default", 0, "Background", 99, kRed},
      {"a layer not in the table draws above the others", "Unlisted", 0, "UI", 99, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawWorld w(DrawWorld::WithPixels{}, 100, 100);
    w.folder.Square("Images/Red", "#ff0000");
    w.folder.Square("Images/Blue", "#0000ff");
    // One name serves as both the node's name and the picture's file name under Images, so it has
    // to match a Square written above.
    const auto sprite = [](const char* name, Vec2 at, const char* layer, int order) {
      return Json{{"name", name},
                  {"position", {at.x, at.y}},
                  {"components", Json::array({Json{{"type", "SpriteRenderer"},
                                                   {"image", std::string("Images/") + name},
                                                   {"size", {4, 4}},
                                                   {"sortingLayer", layer},
                                                   {"orderInLayer", order}}})}};
    };
    ASSERT_TRUE(w.Load(Json::array({CameraNode(5, 0, "#00ff00"), sprite("Red", {-1, 0}, c.redLayer, c.redOrder),
                                    sprite("Blue", {1, 0}, c.blueLayer, c.blueOrder)})));
    w.Frame();
    // 10 px per unit: red covers x 20..60, blue 40..80, both y 30..70.
    EXPECT_TRUE(Near(w.Pixel(50, 50), c.expected));
    // x = 25 and x = 75 lie outside the overlap at 40..60, so both squares must show there
    // whichever one wins the middle.
    EXPECT_TRUE(Near(w.Pixel(25, 50), kRed));
    EXPECT_TRUE(Near(w.Pixel(75, 50), kBlue));
    EXPECT_TRUE(Near(w.Pixel(50, 10), kGreen)) << "the camera clears to its background";
  }
}

TEST(SpriteTest, DefaultSizeComesFromThePictureAndRotationIsCounterClockwise) {
  DrawWorld w(DrawWorld::WithPixels{}, 100, 100);
  w.folder.Square("Images/Plank", "#ff0000", 400, 60);  // 4 x 0.6 units at 100 px per unit
  // No size is given, which makes the renderer take it from the picture.
  Json node{{"name", "Plank"},
            {"rotation", 30},
            {"components", Json::array({Json{{"type", "SpriteRenderer"}, {"image", "Images/Plank"}}})}};
  ASSERT_TRUE(w.Load(Json::array({CameraNode(5, 0, "#00ff00"), node})));
  w.Frame();
  EXPECT_TRUE(Near(w.Node("Plank").GetComponent<engine::SpriteRenderer>()->Size(), {4, 0.6f}));
  // 40 x 6 px on screen, turned 30 degrees counter-clockwise: the right end rises.
  EXPECT_TRUE(Near(w.Pixel(66, 41), kRed));
  // Half the plank is 20 px long, so its ends sit about 17 px sideways and 10 px up or down from
  // the centre. The red probes lie 16 px across and 9 px up or down, just inside those ends.
  EXPECT_TRUE(Near(w.Pixel(34, 59), kRed));
  // The mirrored points: a clockwise turn would paint these two red instead.
  EXPECT_TRUE(Near(w.Pixel(66, 59), kGreen));
  EXPECT_TRUE(Near(w.Pixel(34, 41), kGreen));
}

TEST(LineTest, DrawsBarsBetweenItsPointsInTheNodeSpace) {
  DrawWorld w(DrawWorld::WithPixels{}, 100, 100);
  // Points are in the node's own space, so the node's position of (1, 0) shifts both ends by one
  // unit. A width of 0.4 is 4 px on screen.
  Json line{{"type", "LineRenderer"}, {"points", {{-3, -3}, {3, 3}}}, {"width", 0.4}, {"color", "#FF0000"}};
  ASSERT_TRUE(w.Load(Json::array(
      {CameraNode(5, 0, "#00ff00"), Json{{"name", "Line"}, {"position", {1, 0}}, {"components", {line}}}})));
  w.Frame();
  // From (-2, -3) to (4, 3) in the world: screen (30, 80) up to (90, 20).
  EXPECT_TRUE(Near(w.Pixel(45, 65), kRed));
  EXPECT_TRUE(Near(w.Pixel(80, 30), kRed));
  EXPECT_TRUE(Near(w.Pixel(45, 35), kGreen));
  // This point is on the straight line through both ends but 10 px past (30, 80), so it catches a
  // bar drawn too long.
  EXPECT_TRUE(Near(w.Pixel(20, 90), kGreen)) << "no further than its last point";
}

TEST(ParticleTest, BurstFliesFallsAndDiesAfterItsLifetime) {
  DrawWorld w(100, 100);
  Json burst{{"type", "ParticleBurst"}, {"count", 12},   {"lifetime", 0.5},
             {"speed", {2, 2}},         {"gravity", 10}, {"playOnEnable", false}};
  ASSERT_TRUE(
      w.Load(Json::array({CameraNode(), Json{{"name", "Burst"}, {"position", {1, 1}}, {"components", {burst}}}})));
  auto* particles = w.Node("Burst").GetComponent<engine::ParticleBurst>();
  w.Frame();
  EXPECT_FALSE(particles->IsAlive()) << "playOnEnable false waits for Play";
  particles->Play();
  // The count is read before another frame runs, so Play itself has to create all the particles.
  EXPECT_EQ(particles->ParticleCount(), 12u);
  for (int i = 0; i < 20; ++i) w.Frame();
  EXPECT_TRUE(particles->IsAlive());
  // The two checks bracket the lifetime: alive 20 frames after Play and gone after 32, which at 60
  // frames a second is about 0.33 s and 0.53 s.
  for (int i = 0; i < 12; ++i) w.Frame();
  EXPECT_FALSE(particles->IsAlive()) << "gone after half a second";
}

TEST(DrawValuesTest, VectorsAndColoursReadAndWriteAndBadOnesFailTheLoad) {
  // Full opacity is left out of the written text; the next check shows that another alpha adds a
  // fourth pair of digits.
  const Json red = Color{255, 0, 0, 255};
  EXPECT_EQ(red, "#FF0000");
  EXPECT_EQ(Json(Color{1, 2, 3, 4}), "#01020304");
  EXPECT_TRUE(Json("#10203040").get<Color>() == (Color{16, 32, 48, 64}));
  EXPECT_TRUE(Near(Json::array({1.5, -2}).get<Vec2>(), {1.5f, -2}));
  EXPECT_EQ(Json(Vec2{3, 4}), Json::array({3.0, 4.0}));

  // Each entry holds a single key with a value of the wrong shape: a word for a colour, one number
  // for a size, a word for a pivot.
  for (const Json& bad : {Json{{"color", "red"}}, Json{{"size", {1}}}, Json{{"pivot", "middle"}}}) {
    DrawWorld w(100, 100);
    // The type goes into a copy, so bad keeps just the one key that the error check looks up.
    Json component = bad;
    component["type"] = "SpriteRenderer";
    std::string error;
    EXPECT_FALSE(w.Load(Json::array({Json{{"name", "Bad"}, {"components", {component}}}}), &error)) << bad.dump();
    // A failed load must name the offending key, so that whoever edits the scene can find it.
    EXPECT_NE(error.find(bad.begin().key()), std::string::npos) << error;
  }
}

}  // namespace
