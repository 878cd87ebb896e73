#include "engine/core/clock.h"

#include <algorithm>
#include <chrono>

namespace engine {

void Clock::BeginFrame(double unscaledSeconds) {
  const double dt = std::clamp(unscaledSeconds, 0.0, kMaxFrameDelta);
  unscaledDelta_ = static_cast<float>(dt);
  delta_ = static_cast<float>(dt * timeScale_);
  unscaledTime_ += dt;
  time_ += dt * timeScale_;
  accumulator_ += dt * timeScale_;
  ++frame_;
}

bool Clock::ConsumeFixedStep() {
  // A hair of tolerance so 60 Hz frames (1/60 s) and 0.02 s steps do not drift by rounding.
  constexpr double kTolerance = 1e-7;
  if (accumulator_ + kTolerance < kFixedStep) return false;
  accumulator_ -= kFixedStep;
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  return true;
}

double RealFrameTimer::NextFrameDelta() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  if (last_ < 0) {
    last_ = ns;
    return 1.0 / 60.0;
  }
  const double dt = static_cast<double>(ns - last_) * 1e-9;
  last_ = ns;
  return dt;
}

}  // namespace engine
