// A window's game speed: the frame pacer against a fake display that presents at 144 Hz, at
// 30 Hz, or without vsync. The game's rules count frames (a fade steps once per frame), so the
// logic must come 60 times a second of wall time on every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace {

using engine::Clock;
using engine::FramePacer;

// Wall time that only moves when the loop sleeps, works or presents.
class FakeDisplay final : public engine::TimeSource {
 public:
  explicit FakeDisplay(double refreshHz) : refreshHz_(refreshHz) {}
  double Now() override {
    ++reads;
    return now;
  }
  void SleepUntil(double seconds) override {
    if (seconds > now) {
      slept += seconds - now;
      now = seconds;
    }
  }
  // Showing a frame: with vsync it waits for the next refresh; without, it returns at once.
  void Present() {
    ++presents;
    if (refreshHz_ > 0.0) now = (std::floor(now * refreshHz_ + 1e-9) + 1.0) / refreshHz_;
  }
  double now = 0.0;
  double slept = 0.0;
  long reads = 0;
  long presents = 0;

 private:
  double refreshHz_;
};

// Fades the screen in by a thirtieth per frame, as the game's fades do, and notes when it is done.
class StepFade final : public engine::Component {
 public:
  void OnFrame() override {
    if (alpha >= 1.0f) return;
    alpha = std::fmin(1.0f, alpha + 1.0f / 30.0f);
    if (alpha >= 1.0f) doneAt = display->now;
  }
  FakeDisplay* display = nullptr;
  float alpha = 0.0f;
  std::optional<double> doneAt;
};

struct PacedRun {
  double seconds = 0.0;
  long long logicFrames = 0;
  long presents = 0;
  double fadeSeconds = 0.0;
  double sleptShare = 0.0;  // of the wall time
  double clockReadsPerFrame = 0.0;
};

// Runs the window loop for `wallSeconds` of fake time: each logic frame costs 2 ms of work,
// and a drawn frame is presented.
PacedRun RunPaced(double refreshHz, double wallSeconds) {
  engine::TypeRegistry registry;
  engine::World world(registry);
  world.CreateEmptyScene("Paced");
  FakeDisplay display(refreshHz);
  auto& fade = world.CreateNode("Fade").AddComponent<StepFade>();
  fade.display = &display;
  FramePacer pacer(display, Clock::kFramesPerSecond);
  const double fadeStart = display.now;
  while (display.now < wallSeconds) {
    const bool draw = pacer.BeginFrame();
    world.RunFrame(Clock::kFrameSeconds, draw);
    display.now += 0.002;
    if (draw) display.Present();
  }
  PacedRun run;
  run.seconds = display.now;
  run.logicFrames = world.GetClock().FrameCount();
  run.presents = display.presents;
  run.fadeSeconds = fade.doneAt.value_or(-1.0) - fadeStart;
  run.sleptShare = display.slept / display.now;
  run.clockReadsPerFrame = static_cast<double>(display.reads) / static_cast<double>(run.logicFrames);
  return run;
}

TEST(FramePacingTest, SixtyLogicFramesASecondWhateverTheDisplay) {
  struct Case {
    const char* name;
    double refreshHz;  // 0: vsync off
    double presentsPerSecond;
  };
  const Case cases[] = {
      {"144 Hz", 144.0, 60.0}, {"60 Hz", 60.0, 60.0}, {"30 Hz", 30.0, 30.0}, {"vsync off", 0.0, 60.0}};
  std::optional<double> fadeSeconds;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PacedRun run = RunPaced(c.refreshHz, 10.0);
    EXPECT_NEAR(static_cast<double>(run.logicFrames) / run.seconds, 60.0, 0.5);
    EXPECT_NEAR(run.seconds * Clock::kFramesPerSecond, static_cast<double>(run.logicFrames), 2.0)
        << "game time keeps to wall time";
    EXPECT_NEAR(static_cast<double>(run.presents) / run.seconds, c.presentsPerSecond, 1.0)
        << "drawing follows the display, never faster than the logic";
    EXPECT_LE(run.presents, run.logicFrames);
    // The fade takes 30 logic frames: half a second of wall time on every display.
    EXPECT_NEAR(run.fadeSeconds, 0.5, 1.0 / 30.0 + 1e-6);
    if (!fadeSeconds) fadeSeconds = run.fadeSeconds;
    EXPECT_NEAR(run.fadeSeconds, *fadeSeconds, 1.0 / 30.0 + 1e-6) << "the same wall time as on the first display";
  }
}

TEST(FramePacingTest, WithoutVsyncTheLoopSleepsInsteadOfSpinning) {
  const PacedRun run = RunPaced(0.0, 5.0);
  // 2 ms of work a frame out of 16.7: the rest is slept, with a couple of clock reads a frame.
  EXPECT_GT(run.sleptShare, 0.8);
  EXPECT_LE(run.clockReadsPerFrame, 2.0);
}

TEST(FramePacingTest, AStallIsDroppedNotReplayed) {
  FakeDisplay display(0.0);
  FramePacer pacer(display, Clock::kFramesPerSecond);
  EXPECT_TRUE(pacer.BeginFrame());
  display.now += 2.0;  // the window was dragged for two seconds
  long long frames = 0;
  long undrawn = 0;
  while (display.now < 2.5) {
    if (!pacer.BeginFrame()) ++undrawn;
    display.now += 0.001;
    ++frames;
  }
  EXPECT_NEAR(static_cast<double>(frames), 0.5 * 60.0, 2.0) << "no burst of catch-up frames";
  EXPECT_LE(undrawn, 3);
}

TEST(FramePacingTest, ALateFrameGoesUndrawnButNeverTooManyInARow) {
  FakeDisplay display(0.0);
  FramePacer pacer(display, Clock::kFramesPerSecond, 4);
  int inARow = 0;
  int longest = 0;
  for (int i = 0; i < 120; ++i) {
    const bool draw = pacer.BeginFrame();
    display.now += 0.030;  // each frame's work takes almost two frames' time
    inARow = draw ? 0 : inARow + 1;
    longest = std::max(longest, inARow);
  }
  EXPECT_GE(longest, 1);
  EXPECT_LE(longest, 3);
}

// A browser calls the loop once a display refresh and the loop may not sleep: it runs the
// logic frames due by then, so game time still keeps to wall time at any refresh rate.
TEST(FramePacingTest, CalledByTheDisplayItRunsTheFramesDueWithoutSleeping) {
  for (const double refreshHz : {240.0, 144.0, 120.0, 60.0, 50.0, 30.0, 20.0}) {
    SCOPED_TRACE(refreshHz);
    FakeDisplay display(refreshHz);
    FramePacer pacer(display, Clock::kFramesPerSecond);
    long long frames = 0;
    int most = 0;
    while (display.now < 10.0) {
      const int due = pacer.TakeDueFrames();
      frames += due;
      most = std::max(most, due);
      display.Present();
    }
    EXPECT_EQ(display.slept, 0.0);
    EXPECT_NEAR(static_cast<double>(frames) / display.now, 60.0, 0.5);
    EXPECT_LE(most, static_cast<int>(std::ceil(60.0 / refreshHz - 1e-9)) + 1);
  }
  FakeDisplay display(60.0);
  FramePacer pacer(display, Clock::kFramesPerSecond, 4);
  (void)pacer.TakeDueFrames();
  display.now += 3.0;  // the tab was hidden
  EXPECT_EQ(pacer.TakeDueFrames(), 1) << "a stall is dropped, not replayed";
}

}  // namespace
