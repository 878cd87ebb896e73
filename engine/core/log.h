#pragma once
// Log lines for the whole program. Every line goes to standard error and into a small ring
// that the in-game log viewer reads. Cost: one formatted string and a deque push per line.
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);

  // The most recent lines, oldest first, as "[info] text".
  static const std::deque<std::string>& Recent();

  // Standard error stays quiet when false (tests, or a console run that keeps stdout clean
  // still writes to stderr; this is for tests that check lines without noise).
  static void SetEchoToStderr(bool echo);
  // The least level standard error shows (Info until set); the ring and the sink keep every line.
  static void SetEchoLevel(LogLevel least);
  // "info", "warning" or "error" (any case) as a level; nullopt for anything else.
  [[nodiscard]] static std::optional<LogLevel> LevelNamed(std::string_view name);

  // A test or tool can watch every line; pass nullptr to stop.
  static void SetSink(std::function<void(LogLevel, std::string_view)> sink);

  static constexpr std::size_t kRecentLines = 200;
};

}  // namespace engine
