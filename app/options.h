#pragma once
// The program's command line, read with CLI11: "--flag value" and "--flag=value" alike, "--"
// ends the options. Cost: microseconds, once.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool console = false;
  bool noDraw = false;   // headless only: simulate without drawing pictures
  bool verbose = false;  // the info lines on standard error too
  bool help = false;
  bool version = false;
  std::optional<long long> frames;  // stop after this many frames
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::filesystem::path> dataDir;  // the saved progress
  std::optional<std::filesystem::path> data;     // the game's own data (scenes, pictures, sounds)
  std::optional<std::uint64_t> seed;             // none: the run draws a fresh one
  std::string scene;                             // first scene; empty = the game's own first scene
  bool autoplay = false;                         // the bot plays `stages` from the title
  std::vector<std::string> stages;               // "1-1".."1-15", "2-1".."2-12", "score", "daily"
  double botMistakes = 0.0;                      // chance per bot press of a wrong or extra ingredient
  bool stats = false;                            // print the saved statistics as JSON and exit
  std::string date;                              // "YYYY-MM-DD": the daily stage's date; empty = today
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: one line to print with the hint, and exit with status 2
};

[[nodiscard]] ParseResult ParseOptions(const std::vector<std::string>& args);
// The --help text; it starts with "Usage:".
[[nodiscard]] std::string Usage();
// The --version text: the version, the licence and the copyright line.
[[nodiscard]] std::string VersionText();
// Printed under a command-line error.
inline constexpr const char* kHelpHint = "Try 'bunstack --help' for more information.";
// The environment variable that sets the least log level standard error shows.
inline constexpr const char* kLogLevelVariable = "BUNSTACK_LOG_LEVEL";

}  // namespace app
