#pragma once
// The object representation of a trivially copyable value read as another type of the same
// size: std::bit_cast for standard libraries that lack it (libc++ 13). Cost: one copy.
#include <cstring>
#include <type_traits>

namespace engine {

template <class To, class From>
[[nodiscard]] To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of the same size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}

}  // namespace engine
