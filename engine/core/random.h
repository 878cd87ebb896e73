#pragma once
// Uniform random numbers from one seeded generator, so a run is the same for the same seed.
// Whole-number draws include the lower bound and exclude the upper; real draws include both.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // [lo, hi); returns lo when the range is empty.
  int Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hiExclusive - 1)(engine_);
  }
  // [lo, hi]
  float Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * static_cast<float>(std::uniform_int_distribution<std::uint32_t>(0, 1u << 24)(engine_)) /
                    static_cast<float>(1u << 24);
  }
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
