// The user interface: rectangles anchored in their parents, canvases living in world space over
// their camera's viewport, hit testing and clicks (covered, dragged off, in the letterbox bars),
// scene-file calls, scroll bars, image fills and text read back from an offscreen frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/draw/camera.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/log_viewer.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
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
using engine::Button;
using engine::Color;
using engine::RectTransform;
using engine::Vec2;

constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
constexpr Color kGreen{0, 255, 0, 255};

// Global because the recorders are created by the scene loader, so a test has no easy way to hand
// them a list of its own. Tests that read it clear it first.
std::vector<std::string> g_said;

// Something for buttons and scroll bars to call.
class Recorder : public engine::Component {
 public:
  void Say(const std::string& what) { g_said.push_back(GetNode().name + ":" + what); }
  // to_string gives six decimals and the first four characters are kept, so 1.0 is recorded as
  // "Target=1.00".
  void Value(float v) { g_said.push_back(GetNode().name + "=" + std::to_string(v).substr(0, 4)); }
};

// The names given here are the ones scene files use, as in "Recorder.Say". It must be handed to
// DrawWorld on construction so that the type is known when a scene loads.
void RegisterRecorder(engine::TypeRegistry& registry) {
  registry.Register<Recorder>("Recorder").Operation("Say", &Recorder::Say).Operation("Value", &Recorder::Value);
}

// Collects warnings while alive, keeping them off stderr.
class WarningWatch {
 public:
  WarningWatch() {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
      // Keeps errors as well as warnings; only Info is dropped.
      if (level != engine::LogLevel::Info) lines.emplace_back(line);
    });
  }
  ~WarningWatch() {
    // Sets the sink to none rather than back to an earlier one, so a second watch inside the life
    // of a first would leave the first deaf.
    engine::Log::SetSink(nullptr);
    engine::Log::SetEchoToStderr(true);
  }
  // The sink holds this object's address, and the destructor of a copy would take the sink away
  // too early.
  WarningWatch(const WarningWatch&) = delete;
  WarningWatch& operator=(const WarningWatch&) = delete;
  std::vector<std::string> lines;
};

// Builds the fields of a rectangle. Anchors and pivot are fractions from the lower left, with y
// up; sizeDelta is added to the span between the anchors.
Json Rect(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta, Vec2 anchored = {}) {
  return Json{{"anchorMin", {anchorMin.x, anchorMin.y}},
              {"anchorMax", {anchorMax.x, anchorMax.y}},
              {"pivot", {pivot.x, pivot.y}},
              {"sizeDelta", {sizeDelta.x, sizeDelta.y}},
              {"anchoredPosition", {anchored.x, anchored.y}}};
}
// Both anchors lie on one point, so the span between them is zero and sizeDelta is the size
// itself.
Json Centred(Vec2 size, Vec2 anchored = {}) { return Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, anchored); }
Json ImageOf(const char* color, bool raycast = true) {
  return Json{{"type", "Image"}, {"color", color}, {"raycastTarget", raycast}};
}

// Places a child in a 600 x 400 panel and checks size, position and local rectangle against values
// worked out by hand.
TEST(RectTransformTest, AnchorsPivotsAndStretchPlaceTheRectangle) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Vec2 size, local;  // local: the pivot relative to the panel's pivot (its lower-left corner)
  };
  // Size is the anchors' share of the parent plus sizeDelta: the stretched child is 600 - 20 by
  // 400 - 40. Position is the pivot's place between the anchors plus the anchored offset: the top
  // left corner is (0, 400) + (10, -10) = (10, 390). With split anchors the width is 0.5 x 600 =
  // 300 and the pivot at the right end sits at 0.75 x 600 = 450.
  const std::vector<Case> cases = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {100, 100}, {300, 200}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {580, 360}, {300, 200}},
      {"top left corner", {0, 1}, {0, 1}, {0, 1}, {50, 30}, {10, -10}, {50, 30}, {10, 390}},
      {"strip along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 20}, {600, 80}, {300, 20}},
      {"split anchors, pivot top right", {0.25f, 0.5f}, {0.75f, 1}, {1, 1}, {0, 0}, {0, 0}, {300, 200}, {450, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawWorld w(540, 960);
    const Json child = UiNode("Child", Rect(c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchored));
    // The panel's pivot is its lower-left corner, so the child's local positions count from there
    // and need no half-size offset.
    const Json panel = UiNode("Panel", Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 400}, {100, 50}), Json::array(),
                              Json::array({child}));
    ASSERT_TRUE(w.Load(Json::array({CameraNode(), CanvasNode(Json::array({panel}))})));
    EXPECT_TRUE(Near(w.Node("Canvas/Panel").LocalPosition(), {100, 50}));
    const auto* rect = w.Node("Canvas/Panel/Child").GetComponent<RectTransform>();
    EXPECT_TRUE(Near(rect->Size(), c.size));
    EXPECT_TRUE(Near(w.Node("Canvas/Panel/Child").LocalPosition(), c.local));
    EXPECT_TRUE(Near(rect->AnchoredPosition(), c.anchored));
    // The local rectangle counts from the node's own pivot, so its corner is minus pivot times
    // size. With split anchors and pivot (1, 1) that is (-300, -200).
    const engine::NodeRect r = rect->LocalRect();
    EXPECT_TRUE(Near(Vec2{r.x, r.y}, Vec2{-c.pivot.x * c.size.x, -c.pivot.y * c.size.y}));
  }
}

TEST(CanvasTest, LivesInWorldSpaceOverTheViewportAndFollowsItsAnchors) {
  // A tall screen letterboxed to 9:16: 540 x 960 pixels of viewport between 120 px bars.
  DrawWorld w(540, 1200);
  // 0.5625 is 9/16. The camera stands off the origin so that a canvas which merely stayed at (0,
  // 0) would be noticed.
  Json camera = CameraNode(5, 0.5625);
  camera["position"] = {2, 3};
  // The pivot is on the top edge, at pixel row 120, while the expected screen point below is at
  // 145: ScreenPointOf answers with the middle of the rectangle, not with its pivot.
  const Json top = UiNode("Top", Rect({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {1080, 100}));
  const Json marker = UiNode("Marker", Centred({10, 10}));
  ASSERT_TRUE(w.Load(Json::array({camera, CanvasNode(Json::array({top, marker}))})));
  w.Frame();
  const auto* canvas = w.Node("Canvas").GetComponent<engine::Canvas>();
  // The 540 x 960 viewport is half of 1080 x 1920 in both directions. The bars do not count; the
  // full height of 1200 would have given another scale.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  EXPECT_TRUE(Near(canvas->Size(), {1080, 1920}));
  EXPECT_TRUE(Near(w.Node("Canvas").WorldPosition(), {2, 3})) << "the canvas sits on its camera";
  // 100 reference units are 50 px: the strip's centre is 25 px under the viewport's top.
  EXPECT_TRUE(Near(*w.drawing->ScreenPointOf(w.Node("Canvas/Top")), {270, 145}));

  // Game code moves UI with world positions from a touch.
  const engine::Camera* cam = w.drawing->MainCamera();
  // Goes from pixels to world and back to pixels. All three points lie between rows 120 and 1080,
  // inside the viewport.
  for (const Vec2 touch : {Vec2{100, 300}, Vec2{500, 1000}, Vec2{270, 600}}) {
    w.Node("Canvas/Marker").SetWorldPosition(cam->ScreenToWorld(touch));
    const auto shown = w.drawing->ScreenPointOf(w.Node("Canvas/Marker"));
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(Near(*shown, touch, 0.01f));
  }
  // Row 60 lies in the upper bar, which ends at 120.
  w.Node("Canvas/Marker").SetWorldPosition(cam->ScreenToWorld({270, 60}));
  EXPECT_FALSE(w.drawing->ScreenPointOf(w.Node("Canvas/Marker")).has_value()) << "in the bar is off screen";

  // The screen changes shape: the viewport fills it and the strip stays at the top.
  w.drawing->SetScreenSize(540, 960);
  // The canvas settles at late frame, so a frame must run before the strip's new place is read.
  w.Frame();
  EXPECT_TRUE(Near(*w.drawing->ScreenPointOf(w.Node("Canvas/Top")), {270, 25}, 0.01f));
}

// What code sets of a canvas counts at once, even after the canvas was drawn with the scene's
// values: its render mode and the camera it follows.
TEST(CanvasTest, CodeSetsTheRenderModeAndTheCameraAsAScene) {
  DrawWorld w(540, 960);
  Json side = CameraNode();
  side["name"] = "Side Camera";
  side["components"][0]["depth"] = 1;
  ASSERT_TRUE(w.Load(Json::array({CameraNode(), side, CanvasNode(Json::array())})));
  w.Frame();
  auto* canvas = w.Node("Canvas").GetComponent<engine::Canvas>();
  ASSERT_EQ(canvas->Mode(), engine::Canvas::RenderMode::Camera);
  const engine::Camera* main = canvas->GetCamera();
  ASSERT_NE(main, nullptr);

  canvas->SetMode(engine::Canvas::RenderMode::Overlay);
  EXPECT_EQ(canvas->Mode(), engine::Canvas::RenderMode::Overlay);
  canvas->SetCameraName("Side Camera");
  EXPECT_EQ(canvas->GetCamera(), w.Node("Side Camera").GetComponent<engine::Camera>());
  EXPECT_FALSE(canvas->FollowsMainCamera());
  canvas->SetCameraName("");
  EXPECT_EQ(canvas->GetCamera(), main);
  canvas->SetMode(engine::Canvas::RenderMode::Camera);
  EXPECT_EQ(canvas->Mode(), engine::Canvas::RenderMode::Camera);
}

TEST(RectTransformTest, ASecondReadInTheSameFrameSeesWhatChangedSinceTheFirst) {
  // Sizes are kept between reads: whatever they hang on, changed between two reads with no
  // frame between, must show in the second. On a 540 x 960 screen the 1080 x 1920 canvas has
  // a scale of 0.5; Panel fills it and Child fills Panel but for a 20 x 40 margin.
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything and take what they
    // need from the world.
    void (*change)(DrawWorld& w);
    Vec2 childSize;
    float childX = 0;  // the child's local x after the next frame
  };
  const auto rect = [](DrawWorld& w, const char* path) { return w.Node(path).GetComponent<RectTransform>(); };
  // Child sizes are the parent's size less 20 x 40. With the panel at 1080 - 80 by 1920 - 120, the
  // child is 980 x 1760. With its right anchor at 0.5 it is 540 - 20 = 520 wide, and its middle
  // lies a quarter of the way across, 270 - 540 = -270 from the panel's centre. In the 200 x 100
  // box it is 180 x 60.
  const std::vector<Case> cases = {
      {"nothing", [](DrawWorld&) {}, {1060, 1880}},
      {"parent resized",
       [](DrawWorld& w) {
         w.Node("Canvas/Panel").GetComponent<RectTransform>()->SetSizeDelta({-80, -120});
       },
       {980, 1760}},
      {"anchors changed",
       [](DrawWorld& w) {
         w.Node("Canvas/Panel/Child").GetComponent<RectTransform>()->SetAnchors({0, 0}, {0.5f, 1});
       },
       {520, 1880},
       -270},
      {"moved to another parent",
       [](DrawWorld& w) { w.Node("Canvas/Panel/Child").SetParent(&w.Node("Canvas/Box")); },
       {180, 60}},
      {"a rectangle added to a plain parent",
       [](DrawWorld& w) {
         w.Node("Canvas/Panel/Child").SetParent(&w.Node("Canvas/Plain"));
         w.Node("Canvas/Plain").AddComponent<RectTransform>();  // 100 x 100
       },
       {80, 60}},
      {"reference resolution",
       [](DrawWorld& w) {
         w.Node("Canvas").GetComponent<engine::Canvas>()->SetReferenceResolution({540, 960});
       },
       {520, 920}},
      {"screen resized", [](DrawWorld& w) { w.drawing->SetScreenSize(1080, 1920); }, {1060, 1880}},
      {"screen reshaped",  // log2 fits of 0 and -1 blend to a scale of 2^-0.5
       [](DrawWorld& w) { w.drawing->SetScreenSize(1080, 960); },
       {1080 * 1.41421356f - 20, 960 * 1.41421356f - 40}},
      {"viewport narrowed",  // log2 fits of -2 and -1 blend to a scale of 2^-1.5
       [](DrawWorld& w) {
         w.drawing->MainCamera()->SetViewportRect({0, 0, 0.5f, 1});
       },
       {270 * 2.82842712f - 20, 960 * 2.82842712f - 40}},
      {"camera turned off, the narrow one takes over",
       [](DrawWorld& w) { w.Node("Main Camera").SetActive(false); },
       {270 * 2.82842712f - 20, 960 * 2.82842712f - 40}},
      {"camera moved",
       [](DrawWorld& w) {
         w.Node("Main Camera").SetLocalPosition({3, 4});
       },
       {1060, 1880}},
      {"canvas moved by code",
       [](DrawWorld& w) {
         w.Node("Canvas").SetLocalPosition({7, 7});
       },
       {1060, 1880}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so the changes do not add up.
    DrawWorld w(540, 960);
    const Json child = UiNode("Child", Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}));
    const Json panel = UiNode("Panel", Stretch(), Json::array(), Json::array({child}));
    const Json box = UiNode("Box", Centred({200, 100}));
    Json narrow = CameraNode();
    narrow["name"] = "Narrow";
    // A second camera over the left half of the screen. It gives the canvas something to fall back
    // on when the main camera is switched off.
    narrow["components"][0]["viewport"] = {0, 0, 0.5f, 1};
    ASSERT_TRUE(
        w.Load(Json::array({CameraNode(), narrow, CanvasNode(Json::array({panel, box, Json{{"name", "Plain"}}}))})));
    w.Frame();
    // This first read matters: it fills whatever is kept between reads, which the change below
    // must then make stale.
    EXPECT_TRUE(Near(rect(w, "Canvas/Panel/Child")->Size(), {1060, 1880}));
    EXPECT_TRUE(Near(rect(w, "Canvas/Panel")->Size(), {1080, 1920}));
    c.change(w);
    // Two of the cases move the child, so its path depends on the case. FindPath gives null for a
    // path that is not there, and the last attempt uses Node.
    const engine::Node* moved = w.world->FindPath("Canvas/Panel/Child");
    if (moved == nullptr) moved = w.world->FindPath("Canvas/Box/Child");
    if (moved == nullptr) moved = &w.Node("Canvas/Plain/Child");
    const auto* childRect = moved->GetComponent<RectTransform>();
    // Read with no frame since the change, so the size cannot be put right by the late-frame pass.
    EXPECT_TRUE(Near(childRect->Size(), c.childSize, 0.01f));
    const engine::NodeRect local = childRect->LocalRect();
    EXPECT_TRUE(Near(Vec2{local.w, local.h}, c.childSize, 0.01f));
    // At late frame it follows its anchors, at its anchored position, and the canvas its camera.
    w.Frame();
    EXPECT_TRUE(Near(childRect->Size(), c.childSize, 0.01f));
    EXPECT_TRUE(Near(childRect->AnchoredPosition(), {0, 0}, 0.01f));
    EXPECT_TRUE(Near(moved->LocalPosition(), {c.childX, 0}, 0.01f));
    // This also covers the case in which code moved the canvas to (7, 7): the frame has put it
    // back on the camera.
    EXPECT_TRUE(Near(w.Node("Canvas").WorldPosition(), w.drawing->MainCamera()->GetNode().WorldPosition()))
        << "the canvas sits on its camera";
  }
}

class ButtonTest : public testing::Test {
 protected:
  // The list is global and would otherwise carry over what an earlier test recorded.
  void SetUp() override { g_said.clear(); }

  // A 200 x 100 px button in the middle of a letterboxed 540 x 1200 screen, a full-canvas
  // "Back" button behind it, and an inactive raycast cover over it.
  void Build() {
    const Json back = UiNode("Back", Stretch(), Json::array({ImageOf("#333333"), Json{{"type", "Button"}}}));
    // At a scale of 0.5 this is 200 x 100 px around (270, 600), so x 170 to 370 and y 550 to 650.
    // It comes after Back among the siblings and so lies on top of it.
    const Json button =
        UiNode("Button", Centred({400, 200}), Json::array({ImageOf("#FF8C42"), Json{{"type", "Button"}}}),
               Json::array({UiNode("Label", Stretch(), Json::array({Json{{"type", "Text"}, {"text", "Go"}}}))}));
    Json cover = UiNode("Cover", Centred({100, 100}), Json::array({ImageOf("#FFFFFF80")}));
    // Still found by path while inactive, which lets a test switch it on later.
    cover["active"] = false;
    ASSERT_TRUE(w.Load(Json::array({CameraNode(5, 0.5625), CanvasNode(Json::array({back, button, cover}))})));
    // Each listener copies the pointer to its literal, so the name stays valid after the loop.
    for (const char* name : {"Back", "Button"})
      w.Node(std::string("Canvas/") + name).GetComponent<Button>()->AddListener([this, name] {
        clicks.push_back(name);
      });
    w.Frame();
  }

  DrawWorld w{540, 1200, RegisterRecorder};
  std::vector<std::string> clicks;
};

TEST_F(ButtonTest, ClicksOnlyWhenPressedAndReleasedOnTheSameUncoveredButtonInTheViewport) {
  Build();
  const Vec2 centre{270, 600};
  w.Tap(centre);
  EXPECT_EQ(clicks, std::vector<std::string>{"Button"});
  EXPECT_EQ(w.drawing->HitTest(centre), &w.Node("Canvas/Button")) << "the label is no raycast target";

  clicks.clear();
  // The point at row 300 is on Back. Neither way round may click: not the button pressed, and not
  // the one under the release.
  w.Press(centre, {270, 300});
  w.Press({270, 300}, centre);
  EXPECT_TRUE(clicks.empty()) << "down and up must both be on the button";

  w.input.PointerDown(centre);
  // Input waits for the next frame, so IsPressed is asked only after one has run.
  w.Frame();
  EXPECT_TRUE(w.Node("Canvas/Button").GetComponent<Button>()->IsPressed());
  w.input.PointerUp(centre);
  w.Frame();
  EXPECT_FALSE(w.Node("Canvas/Button").GetComponent<Button>()->IsPressed());
  // The press and release above were a real click on the button and are dropped here.
  clicks.clear();

  // The cover has an image but no button, so the press it takes is heard by nobody. It is 50 x 50
  // px around the centre.
  w.Node("Canvas/Cover").SetActive(true);
  w.Tap(centre);
  EXPECT_TRUE(clicks.empty()) << "a raycast target on top takes the press";
  w.Node("Canvas/Cover").GetComponent<engine::Image>()->SetRaycastTarget(false);
  w.Tap(centre);
  EXPECT_EQ(clicks, std::vector<std::string>{"Button"});

  clicks.clear();
  // The bars are rows 0 to 120 and 1080 to 1200, so both taps miss the viewport even though Back
  // fills the whole canvas.
  w.Tap({270, 60});
  w.Tap({270, 1150});
  EXPECT_TRUE(clicks.empty()) << "the letterbox bars hold no UI";
  w.Tap({270, 200});
  EXPECT_EQ(clicks, std::vector<std::string>{"Back"});
}

TEST_F(ButtonTest, ListenersComeAndGoAndAButtonThatIsNotInteractableSwallowsThePress) {
  Build();
  Button* button = w.Node("Canvas/Button").GetComponent<Button>();
  int extra = 0;
  const Button::ListenerId id = button->AddListener([&] { ++extra; });
  w.Tap({270, 600});
  EXPECT_EQ(extra, 1);
  button->RemoveListener(id);
  w.Tap({270, 600});
  EXPECT_EQ(extra, 1);
  // The listener added in Build heard both taps, the one before and the one after the removal.
  EXPECT_EQ(clicks.size(), 2u) << "removing one listener keeps the others";
  button->RemoveAllListeners();
  // Back keeps its listener, so an entry in clicks after the next tap would mean that the press
  // went through.
  clicks.clear();

  button->SetInteractable(false);
  w.Tap({270, 600});
  // Clicking from code is refused too, and the result says so.
  EXPECT_FALSE(button->Click());
  EXPECT_TRUE(clicks.empty()) << "the press does not fall through to the button behind";
  // The list of shown buttons leaves out the one that is not interactable, although it is still
  // drawn and still takes taps.
  const auto shown = w.drawing->ShownButtons();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], w.Node("Canvas/Back").GetComponent<Button>());
}

TEST_F(ButtonTest, SceneFileCallsRunRegisteredOperationsWithTheirArguments) {
  // The targets are given in different ways, by node name and by path among them. The one that
  // does not exist stands before the last call, so the test sees whether the calls after it still
  // run.
  const Json calls = Json::array({
      Json{{"target", "Target"}, {"call", "Recorder.Say"}, {"arg", "by name"}},
      Json{{"target", "Canvas/Panel"}, {"call", "Recorder.Say"}, {"arg", "by path"}},
      Json{{"target", ""}, {"call", "Recorder.Say"}, {"arg", "self"}},
      Json{{"target", "Nobody"}, {"call", "Recorder.Say"}},
      Json{{"target", "Logs"}, {"call", "LogViewer.Toggle"}},
  });
  const Json button = UiNode(
      "Button", Centred({400, 200}),
      Json::array({ImageOf("#FFFFFF"), Json{{"type", "Button"}, {"onClick", calls}}, Json{{"type", "Recorder"}}}));
  const Json panel = UiNode("Panel", Centred({10, 10}), Json::array({Json{{"type", "Recorder"}}}));
  const Json target{{"name", "Target"}, {"components", Json::array({Json{{"type", "Recorder"}}})}};
  const Json logs{{"name", "Logs"}, {"components", Json::array({Json{{"type", "LogViewer"}}})}};
  ASSERT_TRUE(w.Load(Json::array({CameraNode(5, 0.5625), CanvasNode(Json::array({button, panel})), target, logs})));
  Button* b = w.Node("Canvas/Button").GetComponent<Button>();
  // Lists the calls as the scene file gives them, including the one whose target cannot be found.
  EXPECT_EQ(b->DescribeCalls(), (std::vector<std::string>{"Recorder.Say", "Recorder.Say", "Recorder.Say",
                                                          "Recorder.Say", "LogViewer.Toggle"}));
  {
    WarningWatch watch;
    w.Tap({270, 600});
    EXPECT_EQ(g_said, (std::vector<std::string>{"Target:by name", "Panel:by path", "Button:self"}));
    // One warning for the missing target and none for the others; the log viewer toggled by the
    // last call shows that the list was not broken off.
    ASSERT_EQ(watch.lines.size(), 1u);
    EXPECT_NE(watch.lines[0].find("Nobody"), std::string::npos) << watch.lines[0];
  }
  EXPECT_TRUE(w.Node("Logs").GetComponent<engine::LogViewer>()->IsShown());
  {
    // The missing target warns again on this click, and this keeps the line off stderr.
    WarningWatch quiet;
    EXPECT_TRUE(b->Click()) << "code can click too";
  }
  // The second click toggled the viewer back, so the calls ran again in full.
  EXPECT_FALSE(w.Node("Logs").GetComponent<engine::LogViewer>()->IsShown());

  // A scene naming an operation nobody registered does not load.
  Json wrong = button;
  wrong["components"][2]["onClick"] = Json::array({Json{{"call", "Recorder.Shout"}}});
  std::string error;
  {
    WarningWatch quiet;
    // Here the load fails, unlike a missing target, which costs a warning at click time: the
    // operation's name is checked against the registry when the scene is read.
    EXPECT_FALSE(w.Load(Json::array({CanvasNode(Json::array({wrong}))}), &error));
  }
  EXPECT_NE(error.find("Recorder.Shout"), std::string::npos) << error;
}

// Which target a tap meets, through two cameras (the right half drawn by a second, later one),
// canvases by sorting order and mode, a mask and raycast flags, while the scene changes between
// two taps with no frame in between (so no cache may answer from before the change) or with a
// frame, for what only settles at late frame. Canvas units are screen pixels on the main camera.
TEST(HitOrderTest, TheTopmostTargetFollowsEveryChange) {
  DrawWorld w(540, 960);
  // A reference size equal to the screen gives a scale of 1, and so canvas units that are pixels.
  const Json pixels{{"referenceResolution", {540, 960}}};
  const auto canvas = [](const char* name, Json children, Json fields) {
    Json c = CanvasNode(std::move(children), std::move(fields));
    c["name"] = name;
    return c;
  };
  // Covers x 270 to 540 and is drawn after the main camera because its depth is higher. It looks
  // at another place in the world, so its canvas must be hit through its own view.
  Json side = CameraNode();
  side["name"] = "Side Camera";
  side["position"] = {100, 0};
  side["components"][0]["viewport"] = {0.5, 0, 0.5, 1};
  side["components"][0]["depth"] = 1;
  Json sideFields = pixels;
  sideFields["camera"] = "Side Camera";
  Json frontFields = pixels;
  frontFields["sortingOrder"] = 5;
  // An overlay with the lowest sorting order of the four. It still has to win over the Front
  // canvas, which has order 5.
  Json topFields = pixels;
  topFields["renderMode"] = "overlay";
  topFields["sortingOrder"] = -10;
  // Panel: x 35..235, y 380..580 on screen; Window: x 85..185, y 130..230, its strip wider.
  const Json panel = UiNode("Panel", Centred({200, 200}, {-135, 0}), Json::array({ImageOf("#FF0000")}),
                            Json::array({UiNode("Label", Stretch(), Json::array({ImageOf("#FFFFFF", false)}))}));
  // The strip is 300 wide around x 135, so it reaches from -15 to 285 and sticks out of the
  // window, which ends at 185.
  const Json window = UiNode("Window", Centred({100, 100}, {-135, 300}), Json::array({Json{{"type", "RectMask"}}}),
                             Json::array({UiNode("Strip", Centred({300, 100}), Json::array({ImageOf("#00FF00")}))}));
  // On screen it covers x 85 to 185 and y 730 to 830.
  Json cover = UiNode("Cover", Centred({100, 100}, {-135, -300}), Json::array({ImageOf("#000000")}));
  cover["active"] = false;
  ASSERT_TRUE(w.Load(Json::array(
      {CameraNode(), side,
       canvas("Back", Json::array({UiNode("Floor", Stretch(), Json::array({ImageOf("#333333")}))}), pixels),
       canvas("Front", Json::array({panel, window}), frontFields),
       canvas("Side", Json::array({UiNode("Wall", Stretch(), Json::array({ImageOf("#0000FF")}))}), sideFields),
       canvas("Top", Json::array({cover}), topFields)})));
  w.Frame();

  // The point (250, 180) is on the strip but beyond the window's edge, so it tells a working mask
  // from one that is off.
  const Vec2 onPanel{135, 480}, inWindow{135, 180}, stripOutsideWindow{250, 180}, rightHalf{400, 480},
      underCover{135, 780};
  struct Probe {
    Vec2 at;
    const char* hit;  // path of the node hit, or nullptr
  };
  struct Step {
    const char* change;
    std::function<void(DrawWorld&)> apply;
    // Set for changes to drawing order and to the viewport, which settle at late frame. The other
    // steps must be seen by the very next tap.
    bool frame;  // a frame runs between the change and the taps
    std::vector<Probe> probes;
  };
  const auto image = [](DrawWorld& d, const char* path) { return d.Node(path).GetComponent<engine::Image>(); };
  // The steps build on each other: each starts from the scene as the one before left it, so moving
  // or dropping one changes what the later ones should hit.
  const std::vector<Step> steps = {
      {"as loaded",
       [](DrawWorld&) {},
       false,
       {{onPanel, "Front/Panel"},
        {inWindow, "Front/Window/Strip"},
        {stripOutsideWindow, "Back/Floor"},
        {rightHalf, "Side/Wall"},
        {underCover, "Back/Floor"},
        {{20, 20}, "Back/Floor"}}},
      {"an overlay shown",
       [](DrawWorld& d) { d.Node("Top/Cover").SetActive(true); },
       false,
       {{underCover, "Top/Cover"}, {onPanel, "Front/Panel"}}},
      {"a target moved",
       [](DrawWorld& d) {
         // The panel now covers y 680 to 880. The overlay still hides its middle, but at row 700
         // the panel shows above the overlay's edge at 730.
         d.Node("Front/Panel").SetLocalPosition({-135, -300});
       },
       false,
       {{onPanel, "Back/Floor"}, {underCover, "Top/Cover"}, {{135, 700}, "Front/Panel"}}},
      {"the overlay hidden again",
       [](DrawWorld& d) { d.Node("Top/Cover").SetActive(false); },
       false,
       {{underCover, "Front/Panel"}}},
      {"a target no longer a raycast target",
       [image](DrawWorld& d) { image(d, "Front/Panel")->SetRaycastTarget(false); },
       false,
       {{underCover, "Back/Floor"}}},
      {"the label under it becomes one",
       [image](DrawWorld& d) { image(d, "Front/Panel/Label")->SetRaycastTarget(true); },
       false,
       {{underCover, "Front/Panel/Label"}}},
      {"an image switched off",
       [image](DrawWorld& d) { image(d, "Front/Panel/Label")->SetEnabled(false); },
       false,
       {{underCover, "Back/Floor"}}},
      {"the mask switched off",
       [](DrawWorld& d) { d.Node("Front/Window").GetComponent<engine::RectMask>()->SetEnabled(false); },
       false,
       {{stripOutsideWindow, "Front/Window/Strip"}, {inWindow, "Front/Window/Strip"}}},
      {"the front canvas sorted under the back one",
       [](DrawWorld& d) { d.Node("Front").GetComponent<engine::Canvas>()->SetSortingOrder(-1); },
       true,
       {{inWindow, "Back/Floor"}, {rightHalf, "Side/Wall"}}},
      {"the side camera drawn first",
       [](DrawWorld& d) { d.Node("Side Camera").GetComponent<engine::Camera>()->SetDepth(-1); },
       true,
       {{rightHalf, "Back/Floor"}, {{20, 20}, "Back/Floor"}}},
      {"the side camera drawn last again, over a narrower viewport",
       [](DrawWorld& d) {
         // The viewport now starts at x 405, so the old probe at 400 falls to the main camera's
         // canvas while 500 still belongs to this one.
         auto* camera = d.Node("Side Camera").GetComponent<engine::Camera>();
         camera->SetDepth(1);
         camera->SetViewportRect({0.75f, 0, 0.25f, 1});
       },
       true,
       {{rightHalf, "Back/Floor"}, {{500, 480}, "Side/Wall"}}},
      {"the side camera moved",
       [](DrawWorld& d) {
         // Its canvas goes along with the camera, so the same pixels must keep meeting the wall
         // even before a frame runs.
         d.Node("Side Camera").SetLocalPosition({-40, 3});
       },
       false,
       {{{500, 480}, "Side/Wall"}, {{420, 20}, "Side/Wall"}, {rightHalf, "Back/Floor"}}},
      {"the side camera switched off",
       [](DrawWorld& d) { d.Node("Side Camera").SetActive(false); },
       false,
       {{{500, 480}, "Back/Floor"}}},
      {"the main camera moved",
       [](DrawWorld& d) {
         // Nothing changes on screen, as the canvases follow their camera. The probe at (539, 959)
         // is the last pixel of the 540 x 960 screen.
         d.Node("Main Camera").SetLocalPosition({7, -2});
       },
       false,
       {{{135, 700}, "Back/Floor"}, {{20, 20}, "Back/Floor"}, {{539, 959}, "Back/Floor"}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply(w);
    if (step.frame) w.Frame();
    for (const Probe& p : step.probes) {
      const engine::Node* want = p.hit ? &w.Node(p.hit) : nullptr;
      // Compares node addresses, so two nodes of the same name could not be mistaken for each
      // other.
      EXPECT_EQ(w.drawing->HitTest(p.at), want)
          << "at " << drawtest::Describe(p.at) << ", want " << (p.hit ? p.hit : "nothing");
    }
  }
}

// Layout, the tree-order lists (drawing within a canvas and hit tests share them) and the
// rectangles are kept between frames and worked out again only on a change: each change to the
// tree or a transform must show in the next frame. Group (200 x 200, canvas units are screen
// pixels here) holds A and, drawn over it, B.
TEST(TreeChangeTest, TheNextFrameFollowsEveryChangeToTheTree) {
  DrawWorld w(540, 960);
  const Json group = UiNode("Group", Centred({200, 200}), Json::array(),
                            Json::array({UiNode("A", Stretch(), Json::array({ImageOf("#FF0000")})),
                                         UiNode("B", Stretch(), Json::array({ImageOf("#0000FF")}))}));
  ASSERT_TRUE(
      w.Load(Json::array({CameraNode(), CanvasNode(Json::array({group}), {{"referenceResolution", {540, 960}}})})));
  w.Frame();
  struct Step {
    const char* change;
    std::function<void(DrawWorld&)> apply;
    Vec2 at;                     // a screen point
    const char* hit;             // what a tap there meets (nullptr: nothing)
    std::optional<Vec2> aShows;  // where A's centre shows
  };
  const std::vector<Step> steps = {
      {"as loaded", [](DrawWorld&) {}, {270, 480}, "Canvas/Group/B", Vec2{270, 480}},
      {"sibling order changed",
       [](DrawWorld& d) { d.Node("Canvas/Group/B").SetSiblingIndex(0); },
       {270, 480},
       "Canvas/Group/A",
       Vec2{270, 480}},
      {"parent moved",
       [](DrawWorld& d) {
         d.Node("Canvas/Group").SetLocalPosition({200, 100});
       },
       {460, 390},
       "Canvas/Group/A",
       Vec2{470, 380}},
      {"parent moved, its far side", [](DrawWorld&) {}, {500, 380}, "Canvas/Group/A", Vec2{470, 380}},
      {"parent scaled",
       [](DrawWorld& d) {
         d.Node("Canvas/Group").SetLocalScale({0.25f, 0.25f});
       },
       {500, 380},
       nullptr,
       Vec2{470, 380}},
      {"parent deactivated",
       [](DrawWorld& d) { d.Node("Canvas/Group").SetActive(false); },
       {470, 380},
       nullptr,
       Vec2{470, 380}},
      {"parent active again",
       [](DrawWorld& d) { d.Node("Canvas/Group").SetActive(true); },
       {470, 380},
       "Canvas/Group/A",
       Vec2{470, 380}},
      {"parent resized",
       [](DrawWorld& d) {
         d.Node("Canvas/Group").GetComponent<RectTransform>()->SetSizeDelta({800, 800});
       },
       {500, 380},
       "Canvas/Group/A",
       Vec2{470, 380}},
      {"child moved to the canvas",
       [](DrawWorld& d) { d.Node("Canvas/Group/A").SetParent(&d.Node("Canvas")); },
       {470, 380},
       "Canvas/A",
       Vec2{470, 380}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply(w);
    w.Frame();
    const engine::Node* want = step.hit ? &w.Node(step.hit) : nullptr;
    EXPECT_EQ(w.drawing->HitTest(step.at), want) << "want " << (step.hit ? step.hit : "nothing");
    const engine::Node* a = w.world->FindPath("Canvas/Group/A");
    if (a == nullptr) a = &w.Node("Canvas/A");
    const auto shows = w.drawing->ScreenPointOf(*a);
    ASSERT_TRUE(shows.has_value());
    EXPECT_TRUE(Near(*shows, *step.aShows, 0.01f)) << drawtest::Describe(*shows);
  }
}

// A click that hides its button, with the pointer coming up and going down again in one frame:
// the new press already misses the hidden button and presses the one behind it.
TEST_F(ButtonTest, APressRightAfterAClickSeesWhatTheClickChanged) {
  Build();
  // Added after the listener from Build, which records the click; both are called for the same
  // click.
  w.Node("Canvas/Button").GetComponent<Button>()->AddListener([this] { w.Node("Canvas/Button").SetActive(false); });
  const Vec2 centre{270, 600};
  w.input.PointerDown(centre);
  w.Frame();
  w.input.PointerUp(centre);
  // Queued in the same frame as the release. The events must be handled in order, with the click's
  // effect in place before this press looks for its target.
  w.input.PointerDown(centre);
  w.Frame();
  // Completes the second press, which by then belongs to Back, so Back is clicked although the
  // pointer never moved.
  w.input.PointerUp(centre);
  w.Frame();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Button", "Back"}));
}

TEST(ScrollbarTest, ValueClampsNotifiesAndFollowsTheDraggedPointer) {
  g_said.clear();
  DrawWorld w(540, 960, RegisterRecorder);
  // 400 x 40 reference units = 200 x 20 px, from x 170 to 370 at y 480; the handle is 0.2 of it.
  const Json calls = Json::array({Json{{"target", "Target"}, {"call", "Recorder.Value"}}});
  // Placed with zero size on purpose: the scroll bar sets the handle's anchors from its value and
  // size.
  const Json handle = UiNode("Handle", Rect({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}), Json::array({ImageOf("#FFFFFF")}));
  const Json bar =
      UiNode("Bar", Centred({400, 40}),
             Json::array({ImageOf("#333333"), Json{{"type", "Scrollbar"}, {"size", 0.2}, {"onValueChanged", calls}}}),
             Json::array({handle}));
  const Json target{{"name", "Target"}, {"components", Json::array({Json{{"type", "Recorder"}}})}};
  ASSERT_TRUE(w.Load(Json::array({CameraNode(), CanvasNode(Json::array({bar})), target})));
  auto* scrollbar = w.Node("Canvas/Bar").GetComponent<engine::Scrollbar>();
  std::vector<float> heard;
  scrollbar->AddListener([&](float v) { heard.push_back(v); });

  // Clamped to 1 before it is compared and announced, so listeners hear 1.0, and the next call
  // with 1.0 is no change.
  scrollbar->SetValue(1.5f);
  scrollbar->SetValue(1.0f);  // unchanged: nobody hears
  scrollbar->SetValue(-2.0f);
  EXPECT_EQ(heard, (std::vector<float>{1.0f, 0.0f}));
  // Calls from the scene file hear the same values as listeners added in code, passed as the
  // call's argument.
  EXPECT_EQ(g_said, (std::vector<std::string>{"Target=1.00", "Target=0.00"}));

  // A press on the bar's far end centres the handle there (as far as it goes), dragging follows.
  heard.clear();
  // The handle is 40 px wide, so its centre can go from 190 to 350. A press at 365 is held at 350,
  // which is the value 1.
  w.input.PointerDown({365, 480});
  w.Frame();
  EXPECT_FLOAT_EQ(scrollbar->Value(), 1.0f);
  // With the same range, 270 gives (270 - 190) / 160 = 0.5.
  w.input.PointerMove({270, 480});
  w.Frame();
  w.input.PointerUp({270, 480});
  w.Frame();
  EXPECT_FLOAT_EQ(scrollbar->Value(), 0.5f);
  const auto* handleRect = w.Node("Canvas/Bar/Handle").GetComponent<RectTransform>();
  // The handle takes 0.2 of the bar and the remaining 0.8 is its way to go: at value 0.5 it starts
  // at 0.5 x 0.8 = 0.4 and ends at 0.6.
  EXPECT_TRUE(Near(handleRect->AnchorMin(), {0.4f, 0}));
  EXPECT_TRUE(Near(handleRect->AnchorMax(), {0.6f, 1}));
  EXPECT_TRUE(Near(*w.drawing->ScreenPointOf(w.Node("Canvas/Bar/Handle")), {270, 480}, 0.01f));
}

// Pixels: a 100 x 100 frame, a canvas of 100 x 100 reference units, green camera background.
class UiPixelsTest : public testing::Test {
 protected:
  void Load(const Json& children) {
    ASSERT_TRUE(w.Load(
        Json::array({CameraNode(5, 0, "#00ff00"), CanvasNode(children, Json{{"referenceResolution", {100, 100}}})})));
    // Draws the scene once, so that Pixel has a frame to read.
    w.Frame();
  }
  // One reference unit is one pixel here, and screen rows count downwards while anchors count
  // upwards: the lower half of a rectangle is at the high rows.
  DrawWorld w{DrawWorld::WithPixels{}, 100, 100};
};

TEST_F(UiPixelsTest, FillAmountShowsExactlyThatPart) {
  struct Case {
    const char* name;
    Json image;
    std::vector<std::pair<Vec2, Color>> probes;
  };
  // A picture with a red left half and a blue right half, so a probe can tell which part of it is
  // shown and not just that something is.
  w.folder.Write(
      "Images/Split.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="20" height="20" fill="#ff0000"/>)"
      R"(<rect x="20" width="20" height="20" fill="#0000ff"/></svg>)");
  // The origin's meaning depends on the method. In the cases below 0 is left or bottom and 1 is
  // right or top, while for the radial fill 0 is the bottom and 2 the top.
  const auto fill = [](const char* method, int origin, double amount) {
    return Json{{"type", "Image"},
                {"color", "#FF0000"},
                {"fillMethod", method},
                {"fillOrigin", origin},
                {"fillAmount", amount}};
  };
  Json splitLeft = fill("horizontal", 0, 0.5), splitRight = fill("horizontal", 1, 0.5);
  splitLeft["sprite"] = splitRight["sprite"] = "Images/Split";
  splitLeft["color"] = splitRight["color"] = "#FFFFFF";
  // Probes lie close to both sides of the edge: half from the left ends at x 50, so 48 is red and
  // 52 is green. A share of 0.3 from the right begins at 70. The radial fill turns clockwise: a
  // quarter from the top covers the upper right, and a half from the bottom covers the left side.
  const std::vector<Case> cases = {
      {"horizontal from the left",
       fill("horizontal", 0, 0.5),
       {{{25, 50}, kRed}, {{48, 50}, kRed}, {{52, 50}, kGreen}, {{75, 50}, kGreen}}},
      {"horizontal from the right",
       fill("horizontal", 1, 0.3),
       {{{65, 50}, kGreen}, {{75, 50}, kRed}, {{95, 50}, kRed}}},
      {"vertical from the bottom", fill("vertical", 0, 0.5), {{{50, 75}, kRed}, {{50, 25}, kGreen}}},
      {"vertical from the top", fill("vertical", 1, 0.25), {{{50, 20}, kRed}, {{50, 30}, kGreen}}},
      {"radial a quarter from the top",
       fill("radial360", 2, 0.25),
       {{{75, 25}, kRed}, {{25, 25}, kGreen}, {{75, 75}, kGreen}, {{25, 75}, kGreen}}},
      {"radial half from the bottom", fill("radial360", 0, 0.5), {{{20, 50}, kRed}, {{80, 50}, kGreen}}},
      {"nothing at zero", fill("horizontal", 0, 0.0), {{{2, 50}, kGreen}}},
      // The picture's own left half (red) shows, not a squeezed whole picture.
      {"picture cut from the left", splitLeft, {{{10, 50}, kRed}, {{45, 50}, kRed}, {{55, 50}, kGreen}}},
      {"picture cut from the right", splitRight, {{{45, 50}, kGreen}, {{55, 50}, kBlue}, {{90, 50}, kBlue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away the gauge of the case before, so what it drew cannot be read as this case's fill.
    w.world->CreateEmptyScene("Empty");
    Load(Json::array({UiNode("Gauge", Stretch(), Json::array({c.image}))}));
    for (const auto& [at, colour] : c.probes)
      EXPECT_TRUE(Near(w.Pixel(static_cast<int>(at.x), static_cast<int>(at.y)), colour)) << at.x << "," << at.y;
  }
}

TEST_F(UiPixelsTest, PressedButtonDarkensAndTextAlignsInItsRectangle) {
  // Anchored to the lower half, which is rows 50 to 100 on screen; the label has the upper half,
  // rows 0 to 50.
  const Json button = UiNode("Button", Rect({0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}),
                             Json::array({ImageOf("#FFFFFF"), Json{{"type", "Button"}}}));
  const Json label = UiNode(
      "Label", Rect({0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}),
      Json::array(
          {Json{{"type", "Text"}, {"text", "MM"}, {"fontSize", 20}, {"color", "#FFFFFF"}, {"alignment", "left"}}}));
  Load(Json::array({button, label}));
  // Counts pixels by their red channel. The background is pure green with no red, so white text
  // stands out; only the label's rows are looked at.
  const auto inkIn = [&](int x0, int x1) {
    int ink = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = x0; x < x1; ++x) ink += w.Pixel(x, y).r > 128 ? 1 : 0;
    return ink;
  };
  EXPECT_GT(inkIn(0, 50), 20);
  // Leaves a gap between 50 and 60, so the test does not depend on the exact width of the letters.
  EXPECT_EQ(inkIn(60, 100), 0);
  w.Node("Canvas/Label").GetComponent<engine::Text>()->SetAlignment("right");
  w.Frame();
  EXPECT_EQ(inkIn(0, 40), 0);
  EXPECT_GT(inkIn(50, 100), 20);

  EXPECT_TRUE(Near(w.Pixel(50, 75), Color{255, 255, 255, 255}));
  w.input.PointerDown({50, 75});
  w.Frame();
  // 217 of 255 is about 85 % of the button's white.
  EXPECT_TRUE(Near(w.Pixel(50, 75), Color{217, 217, 217, 255})) << "darkened while held";
  w.input.PointerUp({50, 75});
  w.Frame();
  EXPECT_TRUE(Near(w.Pixel(50, 75), Color{255, 255, 255, 255}));
}

// A long line in a narrow box: as set it runs out past both sides; with shrinkToFit it is set
// smaller until it fits between the box's edges, and a line that already fits keeps its size.
TEST_F(UiPixelsTest, ShrinkToFitKeepsALongLineInsideItsBox) {
  const auto label = [](const char* text, bool shrink) {
    // The anchors make the box 40 px wide, from x 30 to 70.
    return UiNode(
        "Label", Rect({0.3f, 0}, {0.7f, 1}, {0.5f, 0.5f}, {0, 0}),
        Json::array(
            {Json{{"type", "Text"}, {"text", text}, {"fontSize", 20}, {"color", "#FFFFFF"}, {"shrinkToFit", shrink}}}));
  };
  // Looks at all 100 rows, as the label is as tall as the screen.
  const auto inkIn = [&](int x0, int x1) {
    int ink = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = x0; x < x1; ++x) ink += w.Pixel(x, y).r > 128 ? 1 : 0;
    return ink;
  };
  Load(Json::array({label("2147483647", false)}));
  // Columns next to the box's edges are left out, so a softened letter edge does not count as
  // running over. This check also keeps the next one honest: with a line that fitted anyway,
  // finding no ink outside would prove nothing.
  EXPECT_GT(inkIn(0, 29) + inkIn(71, 100), 0) << "the fixture's line must be too long for its box";
  w.world->CreateEmptyScene("Empty");
  Load(Json::array({label("2147483647", true)}));
  EXPECT_EQ(inkIn(0, 29) + inkIn(71, 100), 0);
  EXPECT_GT(inkIn(30, 70), 20) << "the line is still drawn";

  // A short line is the same with the field on or off.
  w.world->CreateEmptyScene("Empty");
  Load(Json::array({label("42", false)}));
  // The same number of inked pixels with the field on shows that the text was not set smaller.
  const int asSet = inkIn(0, 100);
  w.world->CreateEmptyScene("Empty");
  Load(Json::array({label("42", true)}));
  EXPECT_EQ(inkIn(0, 100), asSet);
}

// A wrapped block taller than its box (a long translation) is set smaller until its lines fit
// between the box's top and bottom; unset, it runs out of the box. Shrinking is the default.
TEST_F(UiPixelsTest, ShrinkToFitKeepsAWrappedBlockInsideItsBox) {
  const auto block = [](const Json& shrink) {
    Json text{{"type", "Text"},
              {"text", "Tippe auf ein Fass, und sein Belag f\u00E4llt aufs Br\u00F6tchen."},
              {"fontSize", 16},
              {"color", "#FFFFFF"},
              {"wrap", true}};
    if (!shrink.is_null()) text["shrinkToFit"] = shrink;
    return UiNode("Block", Rect({0.1f, 0.4f}, {0.9f, 0.6f}, {0.5f, 0.5f}, {0, 0}), Json::array({text}));
  };
  const auto inkOutside = [&] {
    int ink = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (y < 39 || y > 61 || x < 9 || x > 91) ink += w.Pixel(x, y).r > 128 ? 1 : 0;
    return ink;
  };
  const auto inkInside = [&] {
    int ink = 0;
    for (int y = 40; y < 60; ++y)
      for (int x = 10; x < 90; ++x) ink += w.Pixel(x, y).r > 128 ? 1 : 0;
    return ink;
  };
  Load(Json::array({block(false)}));
  EXPECT_GT(inkOutside(), 0) << "the fixture's block must be too tall for its box";
  for (const Json& shrink : {Json(true), Json()}) {
    w.world->CreateEmptyScene("Empty");
    Load(Json::array({block(shrink)}));
    EXPECT_EQ(inkOutside(), 0) << "shrinkToFit " << shrink.dump();
    EXPECT_GT(inkInside(), 20) << "the block is still drawn";
  }
}

// A window (left half of the screen) over a red strip that covers the whole screen: the strip
// shows and takes taps only inside the window; a blue image beside the window is not clipped.
TEST_F(UiPixelsTest, MaskClipsDrawingAndTapsToItsWindow) {
  const Json strip = UiNode("Strip", Stretch(), Json::array({ImageOf("#FF0000")}));
  const Json window = UiNode("Window", Rect({0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}),
                             Json::array({Json{{"type", "RectMask"}}}), Json::array({strip}));
  // Takes only the lower right quarter. The upper right stays free, so the probe at (75, 25) meets
  // bare background and finds no target at all.
  const Json beside =
      UiNode("Beside", Rect({0.5f, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}), Json::array({ImageOf("#0000FF")}));
  Load(Json::array({window, beside}));
  EXPECT_TRUE(Near(w.Pixel(25, 50), kRed));
  EXPECT_TRUE(Near(w.Pixel(75, 25), kGreen)) << "the strip is cut off at the window's edge";
  EXPECT_TRUE(Near(w.Pixel(75, 75), kBlue)) << "what follows the window is drawn unclipped";
  EXPECT_EQ(w.drawing->HitTest({25, 50}), &w.Node("Canvas/Window/Strip"));
  EXPECT_EQ(w.drawing->HitTest({75, 25}), nullptr) << "a hidden part of the strip cannot be tapped";
}

}  // namespace

// What a focus without a pointer may land on: only what a tap could press. A button clipped
// away by a mask, one under a cover and one that is not interactable are left out; one half
// outside its mask counts with the half that shows; a scroll bar counts too.
TEST(TapTargetsTest, OnlyWhatATapCouldReach) {
  DrawWorld w(540, 960);
  // 200 units are 100 px on this canvas, whose scale is 0.5.
  const auto button = [](const char* name, Vec2 at, bool interactable = true) {
    return UiNode(name, Centred({200, 200}, at),
                  Json::array({ImageOf("#FF8C42"), Json{{"type", "Button"}, {"interactable", interactable}}}));
  };
  // The window is the left half, x 0 to 270, with its centre at (135, 480). Outside is moved 270
  // px to the right and spans 355 to 455, wholly beyond the edge. Half is moved 135 px and spans
  // 220 to 320, so the edge at 270 cuts it in two.
  const Json window =
      UiNode("Window", Rect({0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}), Json::array({Json{{"type", "RectMask"}}}),
             Json::array({button("Inside", {0, 0}), button("Outside", {540, 0}), button("Half", {270, 600})}));
  const Json bar =
      UiNode("Bar", Centred({400, 60}, {270, -300}), Json::array({ImageOf("#FFFFFF"), Json{{"type", "Scrollbar"}}}));
  // It is 150 px wide over a button of 100 px at the same centre, so nothing of the button is left
  // to tap. Its colour is partly transparent, which does not stop it from taking taps.
  const Json cover = UiNode("Cover", Centred({300, 300}, {270, -600}), Json::array({ImageOf("#3B2314B0")}));
  ASSERT_TRUE(
      w.Load(Json::array({CameraNode(5, 0.5625), CanvasNode(Json::array({window, button("Dead", {270, 600}, false), bar,
                                                                         button("Covered", {270, -600}), cover}))})));
  w.Frame();
  const auto names = [&w] {
    std::vector<std::string> out;
    // A target holds either a button or a scroll bar; the empty pointer tells which.
    for (const auto& t : w.drawing->TapTargets())
      out.push_back((t.button ? t.button->GetNode() : t.scrollbar->GetNode()).name);
    return out;
  };
  // Dead is missing because it is not interactable, although nothing covers it.
  EXPECT_EQ(names(), (std::vector<std::string>{"Inside", "Half", "Bar"}));
  const auto half = w.drawing->VisibleRectOf(w.Node("Canvas/Window/Half"));
  ASSERT_TRUE(half.has_value());
  // Half stands at x 220 to 320 and y 130 to 230; cut at x 270 it keeps 50 px of its width and all
  // of its height.
  EXPECT_TRUE(Near(Vec2{half->x, half->y}, {220, 130}));
  EXPECT_TRUE(Near(Vec2{half->w, half->h}, {50, 100})) << "cut at the mask's edge";
  // Nothing of it shows, so the answer is no rectangle rather than an empty one.
  EXPECT_FALSE(w.drawing->VisibleRectOf(w.Node("Canvas/Window/Outside")).has_value());

  w.Node("Canvas/Cover").SetActive(false);
  w.Frame();
  // Covered is listed before Bar although it comes later in the scene: the buttons come first and
  // the scroll bar after them.
  EXPECT_EQ(names(), (std::vector<std::string>{"Inside", "Half", "Covered", "Bar"})) << "uncovered, it counts";
}
