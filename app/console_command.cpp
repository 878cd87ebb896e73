/*
 * Turns console text into commands without touching the game. ReadConsoleLine takes a bounded line
 * from the stream, and ParseConsoleLine trims it, splits off the first word and tries it against
 * the text commands, the bare commands, then frames and touch. What matches none of them ends in a
 * message that lists the commands.
 */
#include "app/console_command.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <sstream>

namespace app {

namespace {

using Verb = ConsoleCommand::Verb;

// The number must fill the whole text: "12px" leaves characters unread and is refused, and so is
// an empty text.
bool ParseFloat(const std::string& s, float& out) {
  std::istringstream in(s);
  in >> out;
  return !in.fail() && in.eof() && std::isfinite(out);
}

std::string UnknownCommand(std::string_view trimmed) {
  return "unknown command \"" + std::string(trimmed) +
         "\"; commands: frames N, tap PATH, touch X Y, key NAME, pad BUTTON, get PATH, find NAME, buttons, "
         "setting KEY, scene, screenshot FILE, quit";
}

}  // namespace

// The result points into the caller's characters, so it is valid only as long as they are.
std::string_view TrimConsoleLine(std::string_view line) {
  const std::size_t a = line.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  const std::size_t b = line.find_last_not_of(" \t\r");
  return line.substr(a, b - a + 1);
}

std::variant<ConsoleCommand, std::string> ParseConsoleLine(std::string_view line) {
  const std::string_view trimmed = TrimConsoleLine(line);
  if (trimmed.empty()) return std::string("empty command");
  const std::size_t space = trimmed.find_first_of(" \t");
  const std::string_view word = trimmed.substr(0, space);
  // Only the ends are trimmed, so names with blanks inside survive: "tap Menu/Play Button" gives
  // "Menu/Play Button".
  const std::string arg(space == std::string_view::npos ? std::string_view() : TrimConsoleLine(trimmed.substr(space)));

  ConsoleCommand c;
  // Commands that take the rest of the line as one text, and what they say when it is missing.
  struct TextCommand {
    std::string_view word;
    Verb verb;
    // Null lets an empty argument through; the console's name lookup then answers with the list of
    // valid names.
    const char* missing;
  };
  static constexpr TextCommand kTextCommands[] = {
      {"tap", Verb::Tap, "tap needs an object path"},
      {"get", Verb::Get, "get needs an object path"},
      {"find", Verb::Find, "find needs an object name"},
      {"setting", Verb::Setting, "setting needs a key"},
      {"screenshot", Verb::Screenshot, "screenshot needs a file name"},
      {"key", Verb::Key, nullptr},
      {"pad", Verb::Pad, nullptr},
  };
  for (const TextCommand& t : kTextCommands) {
    if (word != t.word) continue;
    if (arg.empty() && t.missing != nullptr) return std::string(t.missing);
    c.verb = t.verb;
    c.text = arg;
    return c;
  }
  // Commands that take nothing.
  static constexpr std::pair<std::string_view, Verb> kBareCommands[] = {
      {"buttons", Verb::Buttons}, {"scene", Verb::Scene}, {"quit", Verb::Quit}};
  for (const auto& [name, verb] : kBareCommands) {
    // With an argument, as in "quit now", no branch matches and the line is answered as unknown.
    if (word == name && arg.empty()) {
      c.verb = verb;
      return c;
    }
  }
  if (word == "frames") {
    long long n = 0;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
    const bool whole = end == arg.data() + arg.size() && !arg.empty();
    // On overflow from_chars still consumes every digit but leaves n at 0, so
    // "99999999999999999999" is recognised by ec alone. A negative overflow is left to the
    // whole-number error.
    const bool tooLarge = ec == std::errc::result_out_of_range && arg.front() != '-';
    if (!whole || (ec != std::errc() && !tooLarge) || n < 0) return std::string("frames needs a whole number");
    // Lifts n just past the limit so the next test gives the limit message.
    if (tooLarge) n = kMaxConsoleFrames + 1;
    if (n > kMaxConsoleFrames)
      return "frames runs at most " + std::to_string(kMaxConsoleFrames) + " frames at a time; send several";
    c.verb = Verb::Frames;
    c.count = n;
    return c;
  }
  if (word == "touch") {
    std::istringstream in(arg);
    std::string xs, ys, rest;
    in >> xs >> ys >> rest;
    // A missing Y leaves ys empty, which ParseFloat refuses; a third word lands in rest.
    if (!ParseFloat(xs, c.x) || !ParseFloat(ys, c.y) || !rest.empty())
      return std::string("touch needs two numbers: X Y");
    c.verb = Verb::Touch;
    return c;
  }
  return UnknownCommand(trimmed);
}

bool ReadConsoleLine(std::istream& in, std::string& line, bool& cut) {
  line.clear();
  cut = false;
  std::streambuf* source = in.rdbuf();
  if (source == nullptr || !in.good()) return false;
  bool any = false;
  for (;;) {
    const int c = source->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      // A last line without a line end still counts; the eofbit makes the next call return false.
      return any;
    }
    any = true;
    if (c == '\n') return true;
    // Exactly 65536 bytes fit uncut. Beyond that, bytes are still consumed up to the line end, so
    // the next call starts on a fresh line.
    if (line.size() < kMaxConsoleLine)
      line.push_back(static_cast<char>(c));
    else
      cut = true;
  }
}

}  // namespace app
