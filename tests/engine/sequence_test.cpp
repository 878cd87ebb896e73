// Timed sequences: start at once, waits in scaled time, nesting, and ending with their object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace {

using engine::NextFrame;
using engine::Sequence;
using engine::Wait;

// Logs each step its coroutines reach, so a test can tell from the log how far a sequence has got.
// Steps goes through a timed wait, a one-frame wait and a nested sequence, in that order.
class Stepper : public engine::Component {
 public:
  std::vector<std::string> log;

  Sequence Inner() {
    log.push_back("inner-start");
    co_await Wait(0.1f);
    log.push_back("inner-end");
  }
  Sequence Steps() {
    log.push_back("start");
    co_await Wait(0.5f);
    log.push_back("after-wait");
    co_await NextFrame();
    log.push_back("next-frame");
    co_await Inner();
    log.push_back("done");
  }
  // Counts before it waits, so the run at the start already makes ticks 1 and each resumed frame
  // adds one.
  Sequence Forever() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  int ticks = 0;
};

class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registry.Register<Stepper>("Stepper");
    world.CreateEmptyScene("Test");
    node = &world.CreateNode("N");
    stepper = &node->AddComponent<Stepper>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60.0);
  }
  // Declared before world because members are built in this order and world is built from the
  // registry.
  engine::TypeRegistry registry;
  engine::World world{registry};
  engine::Node* node = nullptr;
  Stepper* stepper = nullptr;
};

TEST_F(SequenceTest, RunsAtOnceThenResumesOnTheFrameItsWaitIsOver) {
  stepper->StartSequence("steps", stepper->Steps());
  EXPECT_EQ(stepper->log, (std::vector<std::string>{"start"}));
  Frames(29);
  EXPECT_EQ(stepper->log.size(), 1u) << "29 frames of 1/60 s are less than half a second";
  Frames(1);
  EXPECT_EQ(stepper->log.back(), "after-wait");
  Frames(1);
  EXPECT_EQ(stepper->log.back(), "inner-start") << "next frame, then straight into the nested sequence";
  // Inner waits 0.1 s, which is 6 frames of 1/60 s. It ends on the last of them and Steps carries
  // on to "done" in that same frame, leaving no sequence running.
  Frames(6);
  EXPECT_EQ(stepper->log,
            (std::vector<std::string>{"start", "after-wait", "next-frame", "inner-start", "inner-end", "done"}));
  EXPECT_EQ(world.Sequences().Count(), 0u);
}

TEST_F(SequenceTest, TimeScaleZeroHoldsEveryWait) {
  stepper->StartSequence("steps", stepper->Steps());
  world.GetClock().SetTimeScale(0.0f);
  // Two seconds of frames, four times the wait, but none of it counts at scale 0. The 30 frames at
  // scale 1 below then make up the whole half second.
  Frames(120);
  EXPECT_EQ(stepper->log.size(), 1u);
  world.GetClock().SetTimeScale(1.0f);
  Frames(30);
  EXPECT_EQ(stepper->log.back(), "after-wait");
}

TEST_F(SequenceTest, EndsForGoodWhenItsObjectIsDeactivated) {
  stepper->StartSequence("forever", stepper->Forever());
  Frames(3);
  // One tick from the start and one from each of the 3 frames.
  EXPECT_EQ(stepper->ticks, 4);
  node->SetActive(false);
  EXPECT_EQ(world.Sequences().Count(), 0u);
  node->SetActive(true);
  Frames(3);
  EXPECT_EQ(stepper->ticks, 4) << "reactivating does not bring a sequence back";
}

TEST_F(SequenceTest, ObjectDeactivatingItselfFromInsideItsSequence) {
  struct SelfStop : engine::Component {
    int after = 0;
    Sequence Run() {
      co_await NextFrame();
      GetNode().SetActive(false);  // ends this very sequence once it next waits
      ++after;
      co_await NextFrame();
      ++after;
    }
  };
  registry.Register<SelfStop>("SelfStop");
  auto& s = world.CreateNode("Self").AddComponent<SelfStop>();
  s.StartSequence("self-stop", s.Run());
  Frames(5);
  // The code after SetActive runs on to the next co_await, so after reaches 1; the second
  // increment lies beyond that wait.
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(world.Sequences().Count(), 0u);
}

TEST_F(SequenceTest, SequencesSurviveOnlyWithTheirObjectAcrossDestruction) {
  stepper->StartSequence("forever", stepper->Forever());
  node->Destroy();
  Frames(2);
  EXPECT_EQ(world.Sequences().Count(), 0u);
}

}  // namespace
