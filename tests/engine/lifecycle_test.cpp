// Pins down the order of component callbacks stated in engine/scene/lifecycle.h.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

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

}  // namespace
