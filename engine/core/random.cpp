#include "engine/core/random.h"

// stddef.h first: emscripten's sys/random.h uses size_t without it.
#include <stddef.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint32_t kRealSteps = 1 << 24;  // a float's mantissa holds every step exactly
}  // namespace

// PCG32 (O'Neill's "XSH RR" output on a 64-bit linear congruential state), seeded as its
// reference code does, so its published sequences check this one.
void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
  state_ = 0;
  increment_ = (stream << 1u) | 1u;
  (void)Bits();
  state_ += seed;
  (void)Bits();
}

std::uint32_t Random::Bits() {
  const std::uint64_t old = state_;
  state_ = old * kMultiplier + increment_;
  const auto shifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
}

// Lemire's multiply-and-shift: the high half of bits * n is uniform on [0, n) once the few low
// halves that would favour some results are drawn again.
std::uint32_t Random::Below(std::uint32_t n) {
  if (n == 0) return 0;
  std::uint64_t product = static_cast<std::uint64_t>(Bits()) * n;
  auto low = static_cast<std::uint32_t>(product);
  if (low < n) {
    const std::uint32_t threshold = (0u - n) % n;  // 2^32 mod n
    while (low < threshold) {
      product = static_cast<std::uint64_t>(Bits()) * n;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32u);
}

int Random::Range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hiExclusive) - lo);
  return static_cast<int>(static_cast<std::int64_t>(lo) + Below(span));
}

float Random::Range(float lo, float hi) {
  if (!(hi > lo)) return lo;
  const std::uint32_t step = Below(kRealSteps + 1);
  if (step == kRealSteps) return hi;  // exactly, whatever the rounding below would give
  const float at = lo + (hi - lo) * (static_cast<float>(step) / static_cast<float>(kRealSteps));
  return std::clamp(at, lo, hi);
}

std::uint64_t FreshSeed() {
  std::uint32_t bits = 0;
  if (::getentropy(&bits, sizeof bits) == 0) return bits;
  // No entropy source (a very old kernel): the time and the process still differ per launch.
  const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  Random mixer(now, static_cast<std::uint64_t>(::getpid()));
  return mixer.Bits();
}

}  // namespace engine
