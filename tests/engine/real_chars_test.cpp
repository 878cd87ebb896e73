// The portable number reader must answer exactly as the standard library's from_chars does,
// since the browser build reads every SVG size and saved fraction through it.
#include "engine/core/real_chars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Runs the portable reader and the standard one over the same text and compares error code,
// stopping point and value, for double and float. Both results start at -7, so a failed read that
// leaves its output alone must do so in both. The stopping point is not compared for invalid
// input, and NaN is tested apart because it never equals itself.
template <class Real>
void ExpectSameAsStandard(const std::string& text) {
  SCOPED_TRACE("\"" + text + "\"");
  Real standard = Real(-7);
  Real portable = Real(-7);
  const char* first = text.data();
  const char* last = first + text.size();
  const std::from_chars_result want = std::from_chars(first, last, standard);
  const std::from_chars_result got = engine::PortableRealFromChars(first, last, portable);
  EXPECT_EQ(got.ec, want.ec);
  if (want.ec != std::errc::invalid_argument) {
    EXPECT_EQ(got.ptr - first, want.ptr - first);
  }
  if (std::isnan(standard)) {
    EXPECT_TRUE(std::isnan(portable));
  } else {
    EXPECT_EQ(portable, standard);
  }
}

TEST(RealFromChars, ReadsWhatTheStandardLibraryReads) {
#if !defined(__cpp_lib_to_chars)
  GTEST_SKIP() << "this standard library has no floating-point from_chars to compare with";
#endif
  // Many of these stop early: "12px" reads 12 and stops after two characters, "1e+" reads 1 and
  // stops before the e, and "0x10" reads just the 0. Leading spaces and a plus sign are refused.
  const std::vector<std::string> cases = {
      "0",        "-0",
      "1",        "42",
      "3.25",     "-3.25",
      ".5",       "5.",
      "-.5",      "1e3",
      "1E-3",     "2.5e+2",
      "1e",       "1e+",
      "1ex",      "12px",
      "0.1mm",    "7,5",
      "  1",      "+1",
      "-",        ".",
      "",         "abc",
      "e5",       "inf",
      "-INF",     "infinity",
      "infinit",  "nan",
      "NaN(123)", "nan(",
      "nan()x",   "1e400",
      "-1e400",   "1e-400",
      "0.000",    "123456789012345678901234567890",
      "0x10",     "1..2",
      "4.2.1",    "1e5.5",
  };
  for (const std::string& text : cases) {
    ExpectSameAsStandard<double>(text);
    ExpectSameAsStandard<float>(text);
  }
  // Reading as a double and then narrowing would miss both range errors: float ends near 3.4e38
  // and its smallest positive value is about 1.4e-45.
  ExpectSameAsStandard<float>("1e39");  // in range for a double, not for a float
  ExpectSameAsStandard<float>("1e-50");
}

}  // namespace
