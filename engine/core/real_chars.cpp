#include "engine/core/real_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether [at, last) starts with `word`, ignoring case.
bool StartsWith(const char* at, const char* last, const char* word) {
  for (; *word != '\0'; ++word, ++at)
    if (at == last || Lower(*at) != *word) return false;
  return true;
}

// The end of the longest text from `at` that from_chars reads as a general-format number
// ("-"? then digits with an optional point and exponent, or inf/infinity/nan/nan(chars)), or
// nullptr when there is none.
const char* NumberEnd(const char* at, const char* last) {
  if (at != last && *at == '-') ++at;
  if (StartsWith(at, last, "inf")) return StartsWith(at, last, "infinity") ? at + 8 : at + 3;
  if (StartsWith(at, last, "nan")) {
    at += 3;
    if (at != last && *at == '(') {
      const char* close = at + 1;
      while (close != last && (IsDigit(*close) || (Lower(*close) >= 'a' && Lower(*close) <= 'z') || *close == '_'))
        ++close;
      if (close != last && *close == ')') return close + 1;
    }
    return at;
  }
  int digits = 0;
  while (at != last && IsDigit(*at)) ++at, ++digits;
  if (at != last && *at == '.') {
    ++at;
    while (at != last && IsDigit(*at)) ++at, ++digits;
  }
  if (digits == 0) return nullptr;
  if (at != last && Lower(*at) == 'e') {
    const char* exponent = at + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (exponent != last && IsDigit(*exponent)) {
      while (exponent != last && IsDigit(*exponent)) ++exponent;
      at = exponent;
    }
  }
  return at;
}

template <class Real>
std::from_chars_result Portable(const char* first, const char* last, Real& value) {
  const char* end = NumberEnd(first, last);
  if (end == nullptr) return {first, std::errc::invalid_argument};
  // The game never changes LC_NUMERIC, so strtod reads '.' as the decimal point.
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  const Real read = [&] {
    if constexpr (sizeof(Real) == sizeof(float))
      return std::strtof(text.c_str(), &stop);
    else
      return std::strtod(text.c_str(), &stop);
  }();
  if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  if (errno == ERANGE && (std::isinf(read) || read == Real(0))) return {end, std::errc::result_out_of_range};
  value = read;
  return {end, std::errc()};
}

}  // namespace

std::from_chars_result PortableRealFromChars(const char* first, const char* last, double& value) {
  return Portable(first, last, value);
}
std::from_chars_result PortableRealFromChars(const char* first, const char* last, float& value) {
  return Portable(first, last, value);
}

// libstdc++ announces its floating-point from_chars with this macro; libc++ 13 has none.
#if defined(__cpp_lib_to_chars)
std::from_chars_result RealFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result RealFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
#else
std::from_chars_result RealFromChars(const char* first, const char* last, double& value) {
  return Portable(first, last, value);
}
std::from_chars_result RealFromChars(const char* first, const char* last, float& value) {
  return Portable(first, last, value);
}
#endif

}  // namespace engine
