#pragma once
// The engine clock: frame time, time scale and the fixed-step accumulator. Owned by the World;
// game code reads it through its component, never through a global. Cost: a few additions a
// frame. Every logic frame lasts one nominal 1/60 s (kFrameSeconds), in a window and headless
// alike; in a window the FramePacer below makes those frames come at that rate in real time.
#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr double kFramesPerSecond = 60.0;
  static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
  // A frame never advances more than this, so a stall (debugger, dragged window) does not
  // turn into hundreds of catch-up physics steps.
  static constexpr double kMaxFrameDelta = 1.0 / 3.0;

  // Starts a frame that took `unscaledSeconds` of real (or virtual) time.
  void BeginFrame(double unscaledSeconds);

  // Takes one fixed step from the accumulator when enough scaled time has gathered.
  [[nodiscard]] bool ConsumeFixedStep();

  [[nodiscard]] float DeltaTime() const { return delta_; }
  [[nodiscard]] float UnscaledDeltaTime() const { return unscaledDelta_; }
  [[nodiscard]] float FixedDeltaTime() const { return kFixedStep; }
  // Scaled seconds since the clock started (double so long runs keep their precision).
  [[nodiscard]] double Time() const { return time_; }
  [[nodiscard]] double UnscaledTime() const { return unscaledTime_; }
  [[nodiscard]] std::int64_t FrameCount() const { return frame_; }
  [[nodiscard]] float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

 private:
  float timeScale_ = 1.0f;
  float delta_ = 0.0f;
  float unscaledDelta_ = 0.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double accumulator_ = 0.0;
  std::int64_t frame_ = 0;
};

// Where a paced loop reads the time and waits: the real clock in a window, a fake one in tests.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Seconds since some fixed start.
  [[nodiscard]] virtual double Now() = 0;
  // Sleeps until Now() has reached `seconds` (returns at once when it has).
  virtual void SleepUntil(double seconds) = 0;
};

// The steady clock and a real sleep (the thread gives the processor up; nothing spins).
class RealTimeSource final : public TimeSource {
 public:
  [[nodiscard]] double Now() override;
  void SleepUntil(double seconds) override;
};

// Paces a window's loop so the game's logic steps at exactly `framesPerSecond` frames per
// second of real time, whatever the display's refresh rate and whether vsync works. Each logic
// frame waits (sleeping) until it is due; one that is already late is run without drawing so
// the picture catches up on the last due frame, but never more than `maxStepsPerDraw` logic
// frames go by without one drawn. A stall longer than that is dropped rather than replayed, so
// the game slows down instead of racing through the backlog.
// Cost: two clock reads a frame and at most one sleep.
class FramePacer {
 public:
  explicit FramePacer(TimeSource& time, double framesPerSecond = 60.0, int maxStepsPerDraw = 4);

  // Waits until the next logic frame is due. Returns whether that frame should be drawn.
  [[nodiscard]] bool BeginFrame();
  // For a loop that must not sleep because the display calls it (a browser's animation frame):
  // how many logic frames are due by now, each taken as run. None when the display runs ahead
  // of 60 Hz, several when it lags, never more than `maxStepsPerDraw`; a longer stall is
  // dropped as in BeginFrame. The caller draws only the last of them.
  [[nodiscard]] int TakeDueFrames();
  [[nodiscard]] double Period() const { return period_; }

 private:
  TimeSource& time_;
  double period_;
  int maxStepsPerDraw_;
  double due_ = 0.0;  // when the next logic frame is due
  bool started_ = false;
  int undrawn_ = 0;  // logic frames in a row run without drawing
};

}  // namespace engine
