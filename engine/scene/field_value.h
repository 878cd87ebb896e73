#pragma once
// Numbers from scene files checked against the field that receives them before they are
// converted: a number an int or float field cannot hold (1.8e308 into an int, 1e39 into a float)
// is refused rather than converted, which C++ leaves undefined. Containers and 2D vectors are
// checked element by element; other types convert as nlohmann-json converts them. A field may
// also carry bounds (sizes and counts, so a file cannot ask for a billion particles).
// Cost: one look at each number of the value.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/vec2.h"

namespace engine {

// What a field reader throws for a number its field cannot take.
class FieldRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

// The values a number field accepts, both ends included.
template <class F>
struct FieldBounds {
  F low;
  F high;
};

namespace field_value_detail {

template <class T, class = void>
struct IsRange : std::false_type {};
template <class T>
struct IsRange<T, std::void_t<typename T::value_type, decltype(std::declval<T&>().begin())>>
    : std::bool_constant<!std::is_same_v<T, std::string>> {};

template <class T>
using Number = std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>;

[[noreturn]] inline void Refuse(const nlohmann::json& j, const char* kind) {
  throw FieldRangeError(j.dump() + " does not fit " + kind);
}

// Throws FieldRangeError when `j` is a number that T cannot hold; anything else is left to the
// conversion (which throws its own type errors).
template <class T>
void CheckNumbers(const nlohmann::json& j) {
  if constexpr (std::is_same_v<T, bool>) {
    return;
  } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    using N = typename Number<T>::type;
    if (!j.is_number()) return;
    constexpr auto kLow = std::numeric_limits<N>::min();
    constexpr auto kHigh = std::numeric_limits<N>::max();
    bool fits = false;
    if (j.is_number_float()) {
      const double d = j.get<double>();
      // kHigh + 1 is a power of two, so exact as a double.
      fits = std::isfinite(d) && d >= static_cast<double>(kLow) && d < static_cast<double>(kHigh) + 1.0;
    } else if (j.is_number_unsigned()) {
      fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(kHigh);
    } else {
      const std::int64_t v = j.get<std::int64_t>();
      fits = (std::is_signed_v<N> || v >= 0) && (std::is_signed_v<N> ? v >= static_cast<std::int64_t>(kLow) : true) &&
             (v < 0 || static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(kHigh));
    }
    if (!fits) Refuse(j, "a whole-number field");
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number_float()) return;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
      Refuse(j, "a number field");
  } else if constexpr (std::is_same_v<T, Vec2>) {
    if (j.is_array())
      for (const auto& element : j) CheckNumbers<float>(element);
  } else if constexpr (IsRange<T>::value) {
    if (j.is_array())
      for (const auto& element : j) CheckNumbers<typename T::value_type>(element);
  }
}

}  // namespace field_value_detail

// `j` as an F; throws FieldRangeError for a number F cannot hold or outside `bounds`, and
// nlohmann-json's errors for a value of the wrong kind.
template <class F>
F ReadFieldValue(const nlohmann::json& j, const std::optional<FieldBounds<F>>& bounds = std::nullopt) {
  field_value_detail::CheckNumbers<F>(j);
  F value = j.get<F>();
  if constexpr (std::is_arithmetic_v<F>) {
    if (bounds && (value < bounds->low || value > bounds->high))
      throw FieldRangeError(j.dump() + " is outside " + nlohmann::json(bounds->low).dump() + " to " +
                            nlohmann::json(bounds->high).dump());
  }
  return value;
}

}  // namespace engine
