#pragma once
// An 8-bit RGBA colour as scene files and the palette write it ("#RRGGBB" or "#RRGGBBAA").
// Free to copy; Parse is constexpr so palettes can be checked at compile time.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

struct Color {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  constexpr bool operator==(const Color&) const = default;

  // "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case. Anything else is nullopt,
  // so a typo in a data file shows up instead of turning into black.
  static constexpr std::optional<Color> Parse(std::string_view hex) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return std::nullopt;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
      const int hi = Digit(hex[i + 1]);
      const int lo = Digit(hex[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      channels[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }

 private:
  static constexpr int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
};

}  // namespace engine
