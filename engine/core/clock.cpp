#include "engine/core/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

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

double RealTimeSource::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RealTimeSource::SleepUntil(double seconds) {
  using namespace std::chrono;
  const auto when = steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(seconds)));
  std::this_thread::sleep_until(when);
}

FramePacer::FramePacer(TimeSource& time, double framesPerSecond, int maxStepsPerDraw)
    : time_(time), period_(1.0 / framesPerSecond), maxStepsPerDraw_(std::max(1, maxStepsPerDraw)) {}

bool FramePacer::BeginFrame() {
  double now = time_.Now();
  if (!started_) {
    started_ = true;
    due_ = now;
  }
  if (now < due_) {
    time_.SleepUntil(due_);
    now = std::max(now, time_.Now());
  } else if (now - due_ > period_ * maxStepsPerDraw_) {
    due_ = now;  // a stall: carry on from here instead of catching up
  }
  due_ += period_;
  // Late enough that the next frame is due already: draw that one instead, within limits.
  const bool draw = now < due_ || undrawn_ + 1 >= maxStepsPerDraw_;
  undrawn_ = draw ? 0 : undrawn_ + 1;
  return draw;
}

int FramePacer::TakeDueFrames() {
  const double now = time_.Now();
  if (!started_) {
    started_ = true;
    due_ = now;
  }
  if (now - due_ > period_ * maxStepsPerDraw_) due_ = now;  // a stall: carry on from here
  int frames = 0;
  while (due_ <= now && frames < maxStepsPerDraw_) {
    due_ += period_;
    ++frames;
  }
  return frames;
}

}  // namespace engine
