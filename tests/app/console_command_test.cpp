// The console's line reader on its own: words, numbers and their bounds.
#include "app/console_command.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using app::ConsoleCommand;
using Verb = ConsoleCommand::Verb;

// Runs one table of lines through the parser. The rows pin both edges of the frame count (1000000
// passes, 1000001 fails) and which error wins: a number too long for any integer is reported as
// over the limit, but the same kind of number ending in x, or with a minus sign, is reported as
// not whole. For touch, 1e400 overflows a double and nan is no usable position, so both are
// refused.
TEST(ConsoleCommandTest, ReadsCommandsAndRefusesBadNumbers) {
  struct Case {
    const char* line;
    bool ok;
    Verb verb;
    // Compared only in accepted rows; in refused rows verb and count are just fillers.
    long long count;
    const char* text;  // the command's text, or a part of the error
  } cases[] = {
      {"frames 0", true, Verb::Frames, 0, ""},
      {"  frames\t1000000 \r", true, Verb::Frames, 1000000, ""},
      {"frames 1000001", false, Verb::Frames, 0, "at most 1000000"},
      {"frames 99999999999999999999999", false, Verb::Frames, 0, "at most 1000000"},
      {"frames -99999999999999999999999", false, Verb::Frames, 0, "whole number"},
      {"frames -1", false, Verb::Frames, 0, "whole number"},
      {"frames 12x", false, Verb::Frames, 0, "whole number"},
      {"frames 99999999999999999999x", false, Verb::Frames, 0, "whole number"},
      {"frames", false, Verb::Frames, 0, "whole number"},
      {"tap  UI Canvas/Start Button ", true, Verb::Tap, 0, "UI Canvas/Start Button"},
      {"touch 1e400 3", false, Verb::Touch, 0, "two numbers"},
      {"touch nan 3", false, Verb::Touch, 0, "two numbers"},
      {"touch 10 20 30", false, Verb::Touch, 0, "two numbers"},
      {"screenshot", false, Verb::Screenshot, 0, "needs a file name"},
      {"quit now", false, Verb::Quit, 0, "unknown command \"quit now\""},
      {"   ", false, Verb::Quit, 0, "empty"},
  };
  for (const Case& c : cases) {
    const auto parsed = app::ParseConsoleLine(c.line);
    if (!c.ok) {
      // ASSERT, because std::get below would throw on the wrong alternative. It also ends the
      // whole table, while an EXPECT failure moves on to the next check.
      ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.line;
      EXPECT_NE(std::get<std::string>(parsed).find(c.text), std::string::npos)
          << c.line << ": " << std::get<std::string>(parsed);
      continue;
    }
    // The message is built only when the check fails, so reading the error string here does not
    // throw for an accepted line.
    ASSERT_TRUE(std::holds_alternative<ConsoleCommand>(parsed)) << c.line << ": " << std::get<std::string>(parsed);
    const ConsoleCommand& command = std::get<ConsoleCommand>(parsed);
    EXPECT_EQ(command.verb, c.verb) << c.line;
    EXPECT_EQ(command.count, c.count) << c.line;
    // An exact match here, unlike the partial one for errors: the tap row shows outer spaces
    // trimmed and those inside the path kept.
    EXPECT_EQ(command.text, c.text) << c.line;
  }
}

}  // namespace
