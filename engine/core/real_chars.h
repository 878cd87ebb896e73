#pragma once
// std::from_chars for float and double, in its default (general) format, also where the
// standard library lacks the floating-point overloads (libc++ 13, which the browser build's
// toolchain ships). Same contract: no leading space or '+', "inf"/"infinity"/"nan" accepted,
// out_of_range leaves `value` as it was. Cost: the standard library's where it has one; else a
// scan and one strtod over a short copy.
#include <charconv>

namespace engine {

std::from_chars_result RealFromChars(const char* first, const char* last, double& value);
std::from_chars_result RealFromChars(const char* first, const char* last, float& value);

// The reader used where the standard library has none; every build has it so that tests can
// hold it to the standard library's answers.
std::from_chars_result PortableRealFromChars(const char* first, const char* last, double& value);
std::from_chars_result PortableRealFromChars(const char* first, const char* last, float& value);

}  // namespace engine
