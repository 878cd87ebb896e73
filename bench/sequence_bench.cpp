// Cost of the sequence scheduler: 10,000 sequences waiting on time (checked every frame, resumed
// rarely) and 10,000 resuming every frame. Prints one JSON line per case.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace {

using Clock = std::chrono::steady_clock;

// Neither coroutine ever finishes, so the number of live sequences stays at 10,000 for the whole
// case.
class Waiter : public engine::Component {
 public:
  engine::Sequence Sleep(float seconds) {
    for (;;) co_await engine::Wait(seconds);
  }
  engine::Sequence EveryFrame() {
    for (;;) {
      // Gives each resume a small visible effect, so the coroutine body is not empty.
      ++ticks;
      co_await engine::NextFrame();
    }
  }
  long long ticks = 0;
};

void RunCase(const char* name, bool everyFrame) {
  constexpr int kSequences = 10000;
  constexpr int kFrames = 600;
  engine::TypeRegistry registry;
  registry.Register<Waiter>("Waiter");
  engine::World world(registry);
  world.CreateEmptyScene("Bench");
  auto& waiter = world.CreateNode("W").AddComponent<Waiter>();
  for (int i = 0; i < kSequences; ++i) {
    if (everyFrame)
      waiter.StartSequence("tick", waiter.EveryFrame());
    else
      waiter.StartSequence("sleep", waiter.Sleep(3.0f + static_cast<float>(i % 100) * 0.01f));
  }
  std::vector<double> frames;
  frames.reserve(kFrames);
  for (int f = 0; f < kFrames; ++f) {
    const auto t0 = Clock::now();
    world.RunFrame(1.0 / 60.0);
    frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::sort(frames.begin(), frames.end());
  double sum = 0;
  for (double v : frames) sum += v;
  // The cost per sequence comes from the median frame, in nanoseconds: 500 us would be 500 * 1000
  // / 10000 = 50 ns.
  std::printf(
      "{\"bench\":\"sequences\",\"case\":\"%s\",\"sequences\":%d,\"frames\":%d,\"mean_us\":%.1f,\"median_us\":%.1f,"
      "\"ns_per_sequence\":%.1f,\"floor\":\"none set: reported to compare runs\"}\n",
      name, kSequences, kFrames, sum / kFrames, frames[kFrames / 2], frames[kFrames / 2] * 1000.0 / kSequences);
}

}  // namespace

int main() {
  // Each call builds its own registry and world, so no sequences carry over into the next case.
  RunCase("waiting", false);
  RunCase("every_frame", true);
  return 0;
}
