#pragma once
// The monkey's own random numbers: splitmix64, so a seed replays the same presses with any C++
// library (the standard distributions differ between them). Cost: a few integer operations.
#include <cstdint>

namespace monkey {

class MonkeyRandom {
 public:
  explicit MonkeyRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 .. n-1 (0 when n <= 0).
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // lo .. hi, both included.
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  // [0, 1)
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  bool Chance(double p) { return Unit() < p; }

 private:
  std::uint64_t state_;
};

}  // namespace monkey
