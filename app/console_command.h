#pragma once
// One line of the automation console read into a command, with no game behind it: the words,
// the numbers and their bounds. Kept apart from running the command so it can be tested and
// fuzzed on its own. Cost: a few string scans.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

namespace app {

// The most frames one "frames" command runs (about 4.6 hours of game time); a larger count
// answers an error instead of leaving the console silent for hours.
inline constexpr long long kMaxConsoleFrames = 1'000'000;

// The longest command line the console reads (far beyond any object path); a longer line is
// answered with an error and skipped without being kept in memory.
inline constexpr std::size_t kMaxConsoleLine = std::size_t{64} * 1024;

struct ConsoleCommand {
  enum class Verb { Frames, Tap, Touch, Key, Pad, Get, Find, Buttons, Setting, Scene, Screenshot, Quit };
  Verb verb = Verb::Scene;
  std::string text;     // tap/get: the object path; find: the name; key/pad: the key or button; setting: the key;
                        // screenshot: the file
  long long count = 0;  // frames: 0..kMaxConsoleFrames
  float x = 0.0f;       // touch: the screen point
  float y = 0.0f;
};

// The command on `line`, or the error message to answer with. A blank line is an error too
// (the console skips those before asking).
[[nodiscard]] std::variant<ConsoleCommand, std::string> ParseConsoleLine(std::string_view line);

// Reads the next line of `in` (without its line end) into `line`, keeping at most
// kMaxConsoleLine bytes of it; `cut` tells whether there were more, which were read and dropped.
// False at the end of input with nothing read. Cost: one pass over the bytes.
[[nodiscard]] bool ReadConsoleLine(std::istream& in, std::string& line, bool& cut);

// The line trimmed of blanks and the carriage return of a Windows line end.
[[nodiscard]] std::string_view TrimConsoleLine(std::string_view line);

}  // namespace app
