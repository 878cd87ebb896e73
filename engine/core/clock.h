#pragma once
// The engine clock: frame time, time scale and the fixed-step accumulator. Owned by the World;
// game code reads it through its component, never through a global. Cost: a few additions a frame.
#include <cstdint>

namespace engine {

class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;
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

// Where frame durations come from: the real clock in a window, a fixed 1/60 s headless so a run
// is the same for the same seed.
class FrameTimer {
 public:
  virtual ~FrameTimer() = default;
  // Seconds since the previous call (the first call gives one nominal frame).
  virtual double NextFrameDelta() = 0;
};

class VirtualFrameTimer final : public FrameTimer {
 public:
  explicit VirtualFrameTimer(double framesPerSecond = 60.0) : delta_(1.0 / framesPerSecond) {}
  double NextFrameDelta() override { return delta_; }

 private:
  double delta_;
};

class RealFrameTimer final : public FrameTimer {
 public:
  double NextFrameDelta() override;

 private:
  std::int64_t last_ = -1;
};

}  // namespace engine
