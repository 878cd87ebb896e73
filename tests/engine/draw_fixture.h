// A small world with the engine's drawing and UI types, a Drawing system, pointer input and,
// when a test wants pixels, an offscreen target with its caches. Shared by draw_test and ui_test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/draw/draw_types.h"
#include "engine/input/input.h"
#include "engine/render/color.h"
#include "engine/render/render_target.h"
#include "engine/render/sdl_context.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"
#include "engine/screen/drawing.h"
#include "engine/ui/ui_types.h"

namespace drawtest {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A resource folder of its own, removed afterwards.
class ResourceFolder {
 public:
  ResourceFolder() {
    static int counter = 0;
    // The process id keeps test programs running side by side apart, and the counter keeps several
    // folders within one process apart: process 1234 gets bunstack_draw_1234_1, then
    // bunstack_draw_1234_2.
    root_ =
        fs::temp_directory_path() / ("bunstack_draw_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::create_directories(root_);
  }
  ~ResourceFolder() {
    std::error_code ignored;
    // The overload taking an error code is used because a destructor must not throw; a folder that
    // cannot be removed is simply left behind.
    fs::remove_all(root_, ignored);
  }
  // A copy would share the path, and whichever object died first would delete the folder under the
  // other.
  ResourceFolder(const ResourceFolder&) = delete;
  ResourceFolder& operator=(const ResourceFolder&) = delete;

  // A plain picture of one colour at `path` (no extension).
  void Square(const std::string& path, const std::string& fill, int width = 100, int height = 0) const {
    const fs::path file = root_ / (path + ".svg");
    fs::create_directories(file.parent_path());
    // A height of 0 or less means "same as the width", so a width of 40 alone gives a 40 x 40
    // picture.
    const std::string w = std::to_string(width), h = std::to_string(height > 0 ? height : width);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be loaded as soon as the call returns.
    std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
                        << "\"><rect width=\"" << w << "\" height=\"" << h << "\" fill=\"" << fill << "\"/></svg>";
  }
  void Write(const std::string& file, const std::string& text) const {
    fs::create_directories((root_ / file).parent_path());
    std::ofstream(root_ / file) << text;
  }
  [[nodiscard]] const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
};

// Scenes are built from JSON in the test; the world is torn down before the Drawing goes.
class DrawWorld {
 public:
  // Without pixels: layout, hit testing and clicks against a screen of this size.
  DrawWorld(int width, int height, void (*registerMore)(engine::TypeRegistry&) = nullptr) {
    Build(registerMore, width, height, false);
  }
  // An empty tag whose only job is to select the constructor that also builds the offscreen target
  // and its caches.
  struct WithPixels {};
  DrawWorld(WithPixels, int width, int height, void (*registerMore)(engine::TypeRegistry&) = nullptr) {
    Build(registerMore, width, height, true);
  }
  ~DrawWorld() {
    // Users go before what they use: the world holds raw pointers to the drawing, and the drawing
    // was given raw pointers to the caches, which were built on the target. Left to member order,
    // the drawing would be destroyed before the world.
    world.reset();
    drawing.reset();
    texts.reset();
    textures.reset();
    target.reset();
  }
  DrawWorld(const DrawWorld&) = delete;
  DrawWorld& operator=(const DrawWorld&) = delete;

  // `nodes` is the array of root nodes alone; the enclosing scene object is added here.
  [[nodiscard]] bool Load(const Json& nodes, std::string* error = nullptr) {
    return world->LoadSceneFromJson("Test", Json{{"nodes", nodes}}, "test scene", error);
  }
  void Frame() {
    world->RunFrame(1.0 / 60.0);
    // Cleared only after the world has run, so an event queued before this call is seen by this
    // one frame and not repeated in the next.
    input.ClearFrameEvents();
  }
  // Pointer down at `down` for one frame, up at `up` on the next.
  void Press(engine::Vec2 down, engine::Vec2 up) {
    input.PointerDown(down);
    Frame();
    input.PointerUp(up);
    Frame();
  }
  void Tap(engine::Vec2 at) { Press(at, at); }
  // Throws on an unknown path, so the test fails with that path in the message instead of
  // dereferencing null.
  [[nodiscard]] engine::Node& Node(const std::string& path) const {
    engine::Node* n = world->FindPath(path);
    if (n == nullptr) throw std::runtime_error("no node " + path);
    return *n;
  }
  // Needs a world built with WithPixels; otherwise `target` is null.
  [[nodiscard]] engine::Color Pixel(int x, int y) const {
    return target->ReadPixel(x, y).value_or(engine::Color{1, 2, 3, 4});
  }

  // Declared first and so destroyed last, after the resources that read from it.
  ResourceFolder folder;
  std::unique_ptr<engine::SdlContext> sdl;
  std::unique_ptr<engine::RenderTarget> target;
  std::unique_ptr<engine::TextureCache> textures;
  std::unique_ptr<engine::TextCache> texts;
  std::unique_ptr<engine::Resources> resources;
  engine::Input input;
  engine::TypeRegistry registry;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Drawing> drawing;

 private:
  void Build(void (*registerMore)(engine::TypeRegistry&), int width, int height, bool pixels) {
    // When skipped, the target and both caches stay null, and the Drawing below receives those
    // nulls. When taken, the order matters: SDL comes up before the target, and the caches need
    // the target.
    if (pixels) {
      sdl = std::make_unique<engine::SdlContext>(engine::SdlContext::Video::Off);
      target = engine::RenderTarget::CreateOffscreen(width, height);
      textures = std::make_unique<engine::TextureCache>(*target);
      texts = std::make_unique<engine::TextCache>(*target);
    }
    resources = std::make_unique<engine::Resources>(std::vector<fs::path>{folder.Root()});
    engine::RegisterDrawTypes(registry);
    engine::RegisterUiTypes(registry);
    if (registerMore) registerMore(registry);
    world = std::make_unique<engine::World>(registry);
    drawing = std::make_unique<engine::Drawing>(*world, target.get(), textures.get(), texts.get(), resources.get());
    // Given explicitly because a world without pixels has no target to take a size from.
    drawing->SetScreenSize(width, height);
    engine::Services& s = world->GetServices();
    // These are plain addresses of members of this object, one reason it cannot be copied.
    s.input = &input;
    s.resources = resources.get();
    s.drawing = drawing.get();
    world->AddSystem(drawing.get());
  }
};

inline std::string Describe(engine::Color c) {
  return "rgba(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}
inline std::string Describe(engine::Vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }

// Within a few levels: the software renderer's blending rounds.
inline testing::AssertionResult Near(engine::Color actual, engine::Color expected) {
  const auto off = [](int a, int b) { return a > b ? a - b : b - a; };
  // Each channel may differ by up to 3, so 128 matches 125 but not 124. Alpha is not compared.
  if (off(actual.r, expected.r) <= 3 && off(actual.g, expected.g) <= 3 && off(actual.b, expected.b) <= 3)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << Describe(actual) << " is not near " << Describe(expected);
}
inline testing::AssertionResult Near(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-3f) {
  // The tolerance applies to each axis separately, not to the distance. A NaN coordinate fails the
  // comparison and so is reported as not near.
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << Describe(actual) << " is not near " << Describe(expected);
}

// With size 5, a 100 px high frame shows 10 units, or 10 px per unit. A `fitAspect` of 0 fills the
// frame, while 1 in a 100 x 200 frame leaves black bars above and below.
inline Json CameraNode(double orthographicSize = 5, double fitAspect = 0, const char* background = "#000000") {
  return Json{{"name", "Main Camera"},
              {"components", Json::array({Json{{"type", "Camera"},
                                               {"orthographicSize", orthographicSize},
                                               {"fitAspect", fitAspect},
                                               {"background", background}}})}};
}

// A UI node with a RectTransform plus the given components.
inline Json UiNode(const std::string& name, Json rect, Json components = Json::array(),
                   const Json& children = Json::array()) {
  rect["type"] = "RectTransform";
  // Inserting needs an array, which is why the default is an empty array rather than a null value.
  // The RectTransform goes in front of the caller's components.
  components.insert(components.begin(), rect);
  Json node{{"name", name}, {"components", components}};
  if (!children.empty()) node["children"] = children;
  return node;
}

inline Json CanvasNode(Json children, Json canvasFields = Json::object()) {
  // Set on the by-value copy, so the caller's object is unchanged and any "type" it held is
  // overwritten. The node is always named "Canvas", which gives paths such as "Canvas/Label".
  canvasFields["type"] = "Canvas";
  return Json{{"name", "Canvas"}, {"components", Json::array({canvasFields})}, {"children", children}};
}

// Full-canvas stretch.
inline Json Stretch() { return Json{{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}; }

}  // namespace drawtest
