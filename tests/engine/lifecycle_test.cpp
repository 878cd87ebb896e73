// Pins down the frame order stated in engine/scene/lifecycle.h: component callbacks, and in one
// recorded frame every phase (scene load, fixed steps and the physics step, ui events, sequences,
// the tree change, drawing) against that file's order.
#include "engine/scene/lifecycle.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "tests/engine/draw_fixture.h"

namespace {

using engine::Node;
using engine::World;

// Runs a World by hand and compares the exact sequence of callbacks its components receive.
// Recorder components append to this one shared list, tagged with the node's name, and a test
// clears it between phases so that each comparison covers one phase. Frame times are chosen
// against the fixed step: 0.04 s holds two steps, so shorter frames add up towards the next one
// and a changed duration can bring extra fixed calls into a trace.
std::vector<std::string> g_calls;

// A component that writes down every callback it receives, tagged with its node's name.
class Recorder : public engine::Component {
 public:
  // Also used from OnDestroy, so the node and its name must still exist while its components are
  // being destroyed.
  std::string Tag() const { return GetNode().name; }
  void OnCreate() override { g_calls.push_back(Tag() + ".create"); }
  void OnEnable() override { g_calls.push_back(Tag() + ".enable"); }
  void OnFirstFrame() override { g_calls.push_back(Tag() + ".first"); }
  void OnFixedStep() override { g_calls.push_back(Tag() + ".fixed"); }
  void OnFrame() override { g_calls.push_back(Tag() + ".frame"); }
  void OnLateFrame() override { g_calls.push_back(Tag() + ".late"); }
  void OnDisable() override { g_calls.push_back(Tag() + ".disable"); }
  void OnDestroy() override { g_calls.push_back(Tag() + ".destroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is global and outlives each fixture, so calls from an earlier test have to be
    // dropped here.
    g_calls.clear();
    registry.Register<Recorder>("Recorder");
    world.CreateEmptyScene("Test");
  }
  // Declared before the world, which takes it in its constructor, so it is built first and
  // destroyed last.
  engine::TypeRegistry registry;
  World world{registry};
};

TEST_F(LifecycleTest, FrameOrderFromCreationToDestruction) {
  Node& a = world.CreateNode("A");
  a.AddComponent<Recorder>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.create", "A.enable"}));
  g_calls.clear();

  // 0.04 s at time scale 1 is two fixed steps, both before the frame's per-frame call.
  world.RunFrame(0.04);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.first", "A.fixed", "A.fixed", "A.frame", "A.late"}));
  g_calls.clear();

  world.RunFrame(0.01);  // not enough for a fixed step
  // No A.first here: it came once, in the component's first frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.frame", "A.late"}));
  g_calls.clear();

  a.Destroy();
  EXPECT_TRUE(g_calls.empty()) << "destruction waits for the tree-change point";
  // The 0.01 s left from the frame before and this 0.005 s are still short of a fixed step, so no
  // A.fixed appears.
  world.RunFrame(0.005);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.frame", "A.late", "A.disable", "A.destroy"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedWhenFirstActivated) {
  Node& parent = world.CreateNode("P");
  parent.SetActive(false);
  // The child's own flag stays on; it is inactive only through its parent, and that alone holds
  // back even its creation.
  Node& child = world.CreateNode("C", &parent);
  child.AddComponent<Recorder>();
  world.RunFrame(0.02);
  EXPECT_TRUE(g_calls.empty());

  parent.SetActive(true);
  // No frame runs in between: SetActive makes these calls itself before it returns.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"C.create", "C.enable"}));
  g_calls.clear();
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"C.disable", "C.enable"})) << "creation runs once";
}

TEST_F(LifecycleTest, TimeScaleZeroRunsNoFixedStep) {
  Node& a = world.CreateNode("A");
  a.AddComponent<Recorder>();
  world.GetClock().SetTimeScale(0.0f);
  g_calls.clear();
  // At normal speed 0.1 s would hold five fixed steps. The per-frame calls and the first-frame
  // call do not depend on the time scale.
  world.RunFrame(0.1);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.first", "A.frame", "A.late"}));
}

// A component that creates another object from its per-frame call.
class Spawner : public engine::Component {
 public:
  // The flag limits this to one spawn, so the second frame's trace holds nothing but the calls of
  // S.
  void OnFrame() override {
    if (spawned) return;
    spawned = true;
    GetWorld().CreateNode("S").AddComponent<Recorder>();
  }
  bool spawned = false;
};

TEST_F(LifecycleTest, ObjectMadeDuringAFrameStartsOnTheNextOne) {
  world.CreateNode("Maker").AddComponent<Spawner>();
  world.RunFrame(0.01);  // Maker starts, spawns S: S is created and enabled at once
  // S gets neither its frame call nor its late call here, although it appeared before the late
  // calls of this frame.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"S.create", "S.enable"}));
  g_calls.clear();
  world.RunFrame(0.005);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"S.first", "S.frame", "S.late"}));
}

TEST_F(LifecycleTest, DisablingAComponentKeepsItsNodeActive) {
  Node& a = world.CreateNode("A");
  auto& r = a.AddComponent<Recorder>();
  world.RunFrame(0.01);
  g_calls.clear();
  r.SetEnabled(false);
  // The three frames reach a fixed step during this one, while the component is off, so the trace
  // has no A.fixed.
  world.RunFrame(0.01);
  r.SetEnabled(true);
  world.RunFrame(0.01);
  // Enabling again repeats neither A.create nor A.first.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"A.disable", "A.enable", "A.frame", "A.late"}));
  EXPECT_TRUE(a.ActiveInHierarchy());
}

// A holder of many children (past the count the frame walk scans directly) runs exactly its
// live children, in order, through every kind of change to them.
TEST_F(LifecycleTest, ManyChildrenRunExactlyTheLiveOnesInOrder) {
  Node& holder = world.CreateNode("H");
  // Later steps reach the nodes through these pointers. kids[4] is freed during its own step, so
  // no step after that may use it.
  std::vector<Node*> kids;
  for (int i = 0; i < 12; ++i) {
    kids.push_back(&world.CreateNode("k" + std::to_string(i), &holder));
    kids.back()->AddComponent<Recorder>();
  }
  Node& elsewhere = world.CreateNode("E");
  elsewhere.AddComponent<Recorder>();
  // Runs one frame and reduces the trace to the names of the nodes that got their per-frame call,
  // in order. The 6 is the length of ".frame", so "k10.frame" becomes "k10 ".
  const auto framesRun = [&] {
    g_calls.clear();
    world.RunFrame(0.01);
    std::string order;
    for (const std::string& call : g_calls)
      if (call.ends_with(".frame")) order += call.substr(0, call.size() - 6) + " ";
    return order;
  };
  struct Step {
    const char* change;
    std::function<void()> apply;
    std::string expected;
  };
  // The steps build on each other: each starts from the tree the last one left, so reordering,
  // adding or removing one changes the expected text of those after it.
  const std::vector<Step> steps = {
      {"all live", [] {}, "k0 k1 k2 k3 k4 k5 k6 k7 k8 k9 k10 k11 E "},
      {"some parked",
       [&] {
         for (int i : {0, 1, 2, 5, 9}) kids[static_cast<std::size_t>(i)]->SetActive(false);
       },
       "k3 k4 k6 k7 k8 k10 k11 E "},
      {"one back", [&] { kids[1]->SetActive(true); }, "k1 k3 k4 k6 k7 k8 k10 k11 E "},
      {"moved first", [&] { kids[11]->SetSiblingIndex(0); }, "k11 k1 k3 k4 k6 k7 k8 k10 E "},
      // It still runs the frame it is destroyed in, and is freed at that frame's end.
      {"one destroyed", [&] { kids[4]->Destroy(); }, "k11 k1 k3 k4 k6 k7 k8 k10 E "},
      {"a newcomer", [&] { world.CreateNode("n", &holder).AddComponent<Recorder>(); }, "k11 k1 k3 k6 k7 k8 k10 n E "},
      {"one comes in from elsewhere", [&] { elsewhere.SetParent(&holder); }, "k11 k1 k3 k6 k7 k8 k10 n E "},
      {"one leaves", [&] { kids[3]->SetParent(nullptr); }, "k11 k1 k6 k7 k8 k10 n E k3 "},
      {"holder off and on",
       [&] {
         // Switching the holder must not wake the children that were parked themselves: k0, k2, k5
         // and k9 stay out of the expected order.
         holder.SetActive(false);
         holder.SetActive(true);
       },
       "k11 k1 k6 k7 k8 k10 n E k3 "},
      {"parked one under an off holder comes back with it",
       [&] {
         holder.SetActive(false);
         // While the holder is off this only sets the child's own flag. Once the holder returns,
         // k9 runs in its old place between k8 and k10, not at the end.
         kids[9]->SetActive(true);
         holder.SetActive(true);
       },
       "k11 k1 k6 k7 k8 k9 k10 n E k3 "},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(framesRun(), step.expected);
  }
}

// --- the whole frame ------------------------------------------------------------------------

// A recorder that also answers a button ("Recorder.Say"), keeps a timed sequence going that
// writes down each resumption, can make a node from its per-frame call, and writes down when it
// is freed (the tree change applied, not only announced by OnDestroy).
class FrameRecorder : public Recorder {
 public:
  ~FrameRecorder() override { g_calls.push_back(tag_ + ".freed"); }
  void OnCreate() override {
    tag_ = Tag();
    Recorder::OnCreate();
  }
  void OnFirstFrame() override {
    Recorder::OnFirstFrame();
    if (keepsSequence) StartSequence("resumptions", Resumptions());
  }
  void OnFrame() override {
    Recorder::OnFrame();
    if (makeOnFrame.empty()) return;
    GetWorld().CreateNode(std::exchange(makeOnFrame, {})).AddComponent<FrameRecorder>();
  }
  void Say(const std::string& what) { g_calls.push_back(tag_ + ":" + what); }

  bool keepsSequence = false;
  std::string makeOnFrame;  // a node made by the next OnFrame

 private:
  engine::Sequence Resumptions() {
    for (;;) {
      co_await engine::NextFrame();
      g_calls.push_back(tag_ + ".resumed");
    }
  }
  std::string tag_;
};

// Only what leaving records: whether a node destroyed before a frame still runs that frame's
// callbacks is pinned by the tests above, so here it shows just where the tree change falls.
class Leaver : public engine::Component {
 public:
  ~Leaver() override { g_calls.push_back(tag_ + ".freed"); }
  void OnCreate() override { tag_ = GetNode().name; }
  void OnDisable() override { g_calls.push_back(tag_ + ".disable"); }
  void OnDestroy() override { g_calls.push_back(tag_ + ".destroy"); }

 private:
  std::string tag_;
};

// Stands beside the engine's systems, so it is called where they are: the physics step, the
// ui events, the drawing and a scene's teardown.
class PhaseProbe : public engine::WorldSystem {
 public:
  void PhysicsStep(float /*seconds*/) override { g_calls.push_back("physics step"); }
  void UiEvents() override { g_calls.push_back("ui events"); }
  void Draw() override { g_calls.push_back("draw"); }
  void SceneUnloading() override { g_calls.push_back("scene unloading"); }
};

void RegisterFrameRecorder(engine::TypeRegistry& registry) {
  registry.Register<FrameRecorder>("Recorder").Operation("Say", &FrameRecorder::Say);
  registry.Register<Leaver>("Leaver");
}

const char* PhaseName(engine::FramePhase phase) {
  using engine::FramePhase;
  switch (phase) {
    case FramePhase::Input:
      return "input";
    case FramePhase::Clock:
      return "clock";
    case FramePhase::SceneLoad:
      return "scene load";
    case FramePhase::FirstFrame:
      return "first frame";
    case FramePhase::FixedSteps:
      return "fixed steps";
    case FramePhase::UiEvents:
      return "ui events";
    case FramePhase::PerFrame:
      return "per frame";
    case FramePhase::Sequences:
      return "sequences";
    case FramePhase::LateFrame:
      return "late frame";
    case FramePhase::TreeChange:
      return "tree change";
    case FramePhase::Drawing:
      return "drawing";
  }
  return "?";
}

// One frame with work waiting for every phase: a pointer pressed and released on a button, a
// scene load asked for, a node destroyed, a component not started yet, a sequence waiting for
// the next frame and 0.04 s to run (two fixed steps). Everything it records is compared at once
// with the order of lifecycle.h, so any phase run out of its place fails here.
TEST(FrameOrderTest, OneFrameRunsEveryPhaseInTheOrderOfLifecycleH) {
  using engine::FramePhase;
  using Json = drawtest::Json;
  drawtest::DrawWorld w(540, 960, RegisterFrameRecorder);
  PhaseProbe probe;
  w.world->AddSystem(&probe);
  const Json recorder{{"type", "Recorder"}};
  const Json click = Json::array({Json{{"target", "Keeper"}, {"call", "Recorder.Say"}, {"arg", "clicked"}}});
  const Json button = drawtest::UiNode(
      "Button", drawtest::Stretch(),
      Json::array({Json{{"type", "Image"}, {"color", "#FFFFFF"}}, Json{{"type", "Button"}, {"onClick", click}}}));
  const Json doomed{{"name", "Doomed"}, {"components", Json::array({Json{{"type", "Leaver"}}})}};
  const Json keeper{{"name", "Keeper"}, {"components", Json::array({recorder})}, {"children", Json::array({doomed})}};
  const Json old{{"name", "Old"}, {"components", Json::array({recorder})}};
  ASSERT_TRUE(w.Load(Json::array({drawtest::CameraNode(), drawtest::CanvasNode(Json::array({button})), keeper, old})));
  for (const char* survivor : {"Main Camera", "Canvas", "Keeper"}) w.world->KeepAcrossLoads(w.Node(survivor));
  w.world->SetSceneSource(
      {[&](std::string_view name, Json& document, std::string& file, std::string&) {
         document = Json{{"nodes", Json::array({Json{{"name", "New"}, {"components", Json::array({recorder})}}})}};
         file = std::string(name);
         return true;
       },
       false});
  auto& keeperRecorder = *w.Node("Keeper").GetComponent<FrameRecorder>();
  keeperRecorder.keepsSequence = true;
  w.world->RunFrame(0.01);  // everything starts; no fixed step yet

  // 1. input: the pointer went down and up on the button before the frame.
  w.input.PointerDown({270, 480});
  w.input.PointerUp({270, 480});
  const auto load = w.world->LoadScene("Second");
  w.Node("Keeper/Doomed").Destroy();
  keeperRecorder.makeOnFrame = "Made";
  g_calls.clear();
  // 2. clock: with the 0.01 s left over, 0.04 s fills the accumulator for two fixed steps.
  w.world->RunFrame(0.04);
  w.input.ClearFrameEvents();

  // In tree order: the loaded scene first, then the nodes kept across loads.
  const std::vector<std::pair<FramePhase, std::vector<std::string>>> order = {
      {FramePhase::SceneLoad,
       {"scene unloading", "Old.disable", "Old.destroy", "Old.freed", "New.create", "New.enable"}},
      {FramePhase::FirstFrame, {"New.first"}},
      {FramePhase::FixedSteps,
       {"New.fixed", "Keeper.fixed", "physics step", "New.fixed", "Keeper.fixed", "physics step"}},
      {FramePhase::UiEvents, {"Keeper:clicked", "ui events"}},
      // A node made here is created and enabled at once, and starts on the next frame.
      {FramePhase::PerFrame, {"New.frame", "Keeper.frame", "Made.create", "Made.enable"}},
      {FramePhase::Sequences, {"Keeper.resumed"}},
      {FramePhase::LateFrame, {"New.late", "Keeper.late"}},
      {FramePhase::TreeChange, {"Doomed.disable", "Doomed.destroy", "Doomed.freed"}},
      {FramePhase::Drawing, {"draw"}},
  };
  std::vector<std::string> expected;
  std::string written;
  for (std::size_t i = 0; i < order.size(); ++i) {
    ASSERT_TRUE(i == 0 || order[i - 1].first < order[i].first) << "the table follows lifecycle.h's order";
    written += std::string("\n  ") + PhaseName(order[i].first) + ":";
    for (const std::string& call : order[i].second) {
      expected.push_back(call);
      written += " " + call;
    }
  }
  EXPECT_EQ(g_calls, expected) << "lifecycle.h's order, by phase:" << written;
  EXPECT_TRUE(load->done && !load->failed);
  g_calls.clear();
}

}  // namespace
