// The random draws are the same on every machine and with every C++ library: pinned here to
// PCG32's published sequence and to draws worked out apart from this code, with the ranges'
// ends as documented.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

namespace {

using engine::Random;

// Pins a seeded generator down to exact outputs, then checks what its ranges promise. Seeds are
// fixed, so those draws repeat from run to run; only the fresh seeds at the end vary. A generator
// carries its state from draw to draw, so adding, removing or reordering a call changes the
// numbers that later expectations see.
constexpr std::uint32_t kRealSteps = 1u << 24;

TEST(RandomTest, FollowsThePublishedSequenceAndDrawsKnownNumbers) {
  // The reference generator's demo: seed 42, stream 54.
  Random reference(42, 54);
  for (const std::uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
    EXPECT_EQ(reference.Bits(), expected);

  Random game(1);
  std::vector<int> dice, offsets;
  // The dice, the offsets and the three real draws below come from one generator in this order, so
  // each list depends on how many draws went before it.
  for (int i = 0; i < 10; ++i) dice.push_back(game.Range(0, 6));
  for (int i = 0; i < 5; ++i) offsets.push_back(game.Range(-60, 60));
  EXPECT_EQ(dice, (std::vector<int>{5, 0, 4, 0, 3, 3, 3, 4, 5, 3}));
  EXPECT_EQ(offsets, (std::vector<int>{-15, -29, 21, -25, -58}));
  // Both the step and 2^24 are exact in a float and dividing by a power of two does not round, so
  // exact equality is fair.
  for (const std::uint32_t step : {4259439u, 1562083u, 15494349u})
    EXPECT_EQ(game.Value(), static_cast<float>(step) / static_cast<float>(kRealSteps));

  Random other(1, 1);
  for (const std::uint32_t expected : {0xc9828f91u, 0x1592e274u, 0xc0262657u}) EXPECT_EQ(other.Bits(), expected);
}

TEST(RandomTest, WholeNumbersIncludeTheLowerBoundAndExcludeTheUpper) {
  struct Row {
    int lo, hi;
  };
  const Row rows[] = {{0, 6}, {-60, 60}, {1, 3}, {5, 6}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
  Random random(7);
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.lo) + ".." + std::to_string(row.hi));
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int n = random.Range(row.lo, row.hi);
      ASSERT_GE(n, row.lo);
      ASSERT_LT(n, row.hi);
      seen.insert(n);
    }
    EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(row.hi) - row.lo) << "every value comes";
  }
  // This span is 2^32 - 1 values, more than an int can hold. Only the upper end needs a check,
  // since no int is below INT_MIN.
  for (int i = 0; i < 1000; ++i) {
    const int n = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(n, INT_MAX);
  }
  EXPECT_EQ(random.Range(4, 4), 4) << "an empty range gives its lower bound";
  EXPECT_EQ(random.Range(4, -2), 4);
  EXPECT_EQ(random.Below(0), 0u);
}

// A plain `bits % n` makes the low third of [0, 3 * 2^30) twice as likely as the rest.
TEST(RandomTest, LargeRangesAreUnbiased) {
  Random random(3);
  constexpr std::uint32_t kThird = 1u << 30;
  constexpr int kDraws = 30000;
  int low = 0;
  // 3 * 2^30 still fits in 32 bits. With a plain remainder, the top quarter of the 2^32 inputs
  // would wrap onto the low third, giving it 2/4 = 0.5 instead of 1/3, far outside the 0.02
  // tolerance.
  for (int i = 0; i < kDraws; ++i) low += random.Below(3 * kThird) < kThird ? 1 : 0;
  EXPECT_NEAR(static_cast<double>(low) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(RandomTest, RealNumbersIncludeBothBounds) {
  // Draws found to land on the very ends of [0, 1].
  struct Row {
    std::uint64_t seed;
    int draw;
    float value;
  };
  for (const Row& row : {Row{95, 19080, 0.0f}, Row{328, 29606, 1.0f}}) {
    Random random(row.seed);
    // Discards exactly row.draw values, so the next one is the draw that hits the end.
    for (int i = 0; i < row.draw; ++i) (void)random.Value();
    EXPECT_EQ(random.Value(), row.value) << "seed " << row.seed;
  }
  Random random(5);
  for (int i = 0; i < 5000; ++i) {
    const float x = random.Range(0.1f, 0.3f);
    ASSERT_GE(x, 0.1f);
    ASSERT_LE(x, 0.3f);
  }
  EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
  EXPECT_EQ(random.Range(2.0f, 1.0f), 2.0f);
}

TEST(RandomTest, StreamsOfOneSeedAreApartAndFreshSeedsDiffer) {
  Random a(9, 0), b(9, 0), c(9, 1);
  int same = 0, apart = 0;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t x = a.Bits();
    same += x == b.Bits() ? 1 : 0;
    // Compares the streams position by position; a number may still turn up in both at different
    // places.
    apart += x == c.Bits() ? 0 : 1;
  }
  EXPECT_EQ(same, 100);
  EXPECT_EQ(apart, 100);

  std::set<std::uint64_t> seeds;
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t seed = engine::FreshSeed();
    EXPECT_LE(seed, 0xffffffffull) << "short enough to type and exact in any JSON reader";
    seeds.insert(seed);
  }
  // Asks only for two different seeds among four, so a chance repeat does not fail the test.
  EXPECT_GT(seeds.size(), 1u);
}

}  // namespace
