#pragma once
// Uniform random numbers from one seeded generator, so a run is the same for the same seed on
// every machine and with every C++ library: the generator (PCG32) and the bounded draws are our
// own, never a std:: distribution, whose numbers differ between libraries.
// Whole-number draws include the lower bound and exclude the upper; real draws include both.
// Cost: a multiply and a few shifts per draw; 16 bytes of state.
#include <cstdint>

namespace engine {

// The streams one run's seed feeds, so each user's numbers stay the same whatever the others draw.
struct RandomStream {
  static constexpr std::uint64_t kGame = 0;        // the game's own draws (World::GetRandom)
  static constexpr std::uint64_t kAutomation = 1;  // a scripted player's choices
  static constexpr std::uint64_t kSideFirst = 2;   // World::SideRandom hands out this one and on
};

class Random {
 public:
  // The same seed and stream always give the same numbers. Each stream is a sequence of its
  // own: two parts of a run that draw from one seed on different streams do not move each
  // other's numbers.
  explicit Random(std::uint64_t seed = 1, std::uint64_t stream = 0) { Seed(seed, stream); }
  void Seed(std::uint64_t seed, std::uint64_t stream = 0);

  // The next 32 random bits.
  [[nodiscard]] std::uint32_t Bits();
  // [0, n), without the bias of a plain modulo; 0 when n is 0.
  [[nodiscard]] std::uint32_t Below(std::uint32_t n);
  // [lo, hi); returns lo when the range is empty.
  [[nodiscard]] int Range(int lo, int hiExclusive);
  // [lo, hi] in steps of (hi - lo) / 2^24, both ends as likely as any other step; lo when hi <= lo.
  [[nodiscard]] float Range(float lo, float hi);
  // [0, 1]
  [[nodiscard]] float Value() { return Range(0.0f, 1.0f); }

 private:
  std::uint64_t state_ = 0;
  std::uint64_t increment_ = 1;  // odd; picks the stream
};

// A seed for a new game: 32 bits from the system's entropy source, so it is short to type and
// read exactly by any JSON reader. Cost: one system call.
[[nodiscard]] std::uint64_t FreshSeed();

}  // namespace engine
