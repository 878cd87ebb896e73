/*
 * Formats log lines and passes each to up to three places: stderr, an optional sink and a bounded
 * list of recent lines. All settings and the list live in one shared state, created on first use.
 */
#include "engine/core/log.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace engine {
namespace {
struct LogState {
  std::deque<std::string> recent;
  std::function<void(LogLevel, std::string_view)> sink;
  bool echo = true;
  LogLevel least = LogLevel::Info;
};
LogState& State() {
  static LogState state;
  return state;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::string text = Prefix(level);
  text.append(line);
  // The echo switch and least level affect stderr only; the sink and the recent list get every
  // line.
  if (s.echo && level >= s.least) std::fprintf(stderr, "%s\n", text.c_str());
  // The sink gets the line without its prefix, before the line joins the recent list.
  if (s.sink) s.sink(level, line);
  s.recent.push_back(std::move(text));
  while (s.recent.size() > kRecentLines) s.recent.pop_front();
}

const std::deque<std::string>& Log::Recent() { return State().recent; }
void Log::SetEchoToStderr(bool echo) { State().echo = echo; }
void Log::SetEchoLevel(LogLevel least) { State().least = least; }

std::optional<LogLevel> Log::LevelNamed(std::string_view name) {
  std::string lower(name);
  // tolower needs a non-negative value, hence the unsigned char cast. "WARNING" matches, "warn"
  // gives nullopt.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "info") return LogLevel::Info;
  if (lower == "warning") return LogLevel::Warning;
  if (lower == "error") return LogLevel::Error;
  return std::nullopt;
}
void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink) { State().sink = std::move(sink); }

}  // namespace engine
