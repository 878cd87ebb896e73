#pragma once
// Money arithmetic. Wallets, sales and settlements are ints that saturate: a sum or product
// beyond the int range stops at its edge instead of wrapping, so a rich wallet stays rich and
// a clear never turns it negative. Cost: a widening to 64 bits and a clamp.
#include <cmath>
#include <cstdint>
#include <limits>

namespace game::money {

[[nodiscard]] constexpr int Clamp(std::int64_t value) noexcept {
  constexpr std::int64_t kLow = std::numeric_limits<int>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<int>::max();
  return static_cast<int>(value < kLow ? kLow : value > kHigh ? kHigh : value);
}

[[nodiscard]] constexpr int Add(int a, int b) noexcept { return Clamp(std::int64_t{a} + b); }
[[nodiscard]] constexpr int Subtract(int a, int b) noexcept { return Clamp(std::int64_t{a} - b); }
// Two ints always multiply within 64 bits.
[[nodiscard]] constexpr int Multiply(int a, int b) noexcept { return Clamp(std::int64_t{a} * b); }

// A counted-up display value back to money: truncated toward zero, clamped, NaN as 0.
[[nodiscard]] inline int FromFloat(double value) noexcept {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

}  // namespace game::money
