/*
 * Turns the command-line words into an Options value or a one-line error. CommandLine declares the
 * flags on a CLI11 app, binding some straight to Options fields and the rest to its own members.
 * ParseOptions runs the parse, words any left-over arguments, copies those members into the
 * optional fields when their flag was given, and finally refuses combinations that do not go
 * together. Usage builds the same CommandLine over a throwaway Options, so the help and the parser
 * share one set of declarations.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <sstream>

#include "app/autoplay/stage_target.h"
#include "game/progress/daily_stage.h"

namespace app {

namespace {

// The whole text must be the number: "12x" stops early and fails, and from_chars accepts neither a
// leading blank nor a plus sign. A value too large for T fails as well, and so does a minus sign
// when T is unsigned.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// A check CLI11 runs on the value's text before converting it, so a bad value gets our own
// words: "--frames: needs a whole number of frames, not "lots"".
CLI::Validator Check(std::function<bool(const std::string&)> accepts, std::string needs) {
  return CLI::Validator(
      [accepts = std::move(accepts), needs = std::move(needs)](std::string& text) {
        // CLI11 takes an empty string from a validator as acceptance and any other text as the
        // failure message.
        return accepts(text) ? std::string() : "needs " + needs + ", not \"" + text + "\"";
      },
      "");
}

// Zero is accepted and means the run stops before its first frame.
bool IsFrameCount(const std::string& text) {
  long long n = 0;
  return ParseNumber(text, n) && n >= 0;
}

bool IsSeed(const std::string& text) {
  std::uint64_t n = 0;
  return ParseNumber(text, n);
}

bool IsChance(const std::string& text) {
  std::istringstream in(text);
  // Both ends of the range are allowed. Trailing characters, as in "0.5%", leave the stream short
  // of its end and are refused.
  double p = -1.0;
  in >> p;
  return !in.fail() && in.eof() && p >= 0.0 && p <= 1.0;
}

// Every flag, in the order --help lists them. The man page lists the same flags; a test keeps
// the two in step.
struct CommandLine {
  CLI::App app{"", "bunstack"};
  // Plain holders for the flags whose Options fields are optional. ParseOptions copies them only
  // when the flag was given, which keeps "--frames 0" apart from no --frames.
  long long frames = 0;
  std::uint64_t seed = 0;
  std::string screenshot, dataDir, data;

  // CLI11 keeps references to these members and to the fields of `o`, so both must stay in place
  // until the parse is done.
  explicit CommandLine(Options& o) {
    app.set_help_flag("-h,--help", "show this help and exit");
    // Left-over words are worded by ParseOptions: CLI11 lists them last first.
    app.allow_extras();
    app.set_version_flag("--version", VersionText(), "show the version, the licence and the copyright, and exit");
    app.get_formatter()->column_width(22);
    app.get_formatter()->label("OPTIONS", "options");
    app.get_formatter()->label("Options", "Options");
    app.footer(
        "In a window, F11 toggles fullscreen and Escape is the back key.\n"
        "The game's data is looked for in --data or $BUNSTACK_DATA, then ../share/bunstack next to\n"
        "the program, then the build tree beside it. See bunstack(6) for the console and the bot.");
    app.add_flag("--headless", o.headless, "run without a window or sound device, on a virtual 60 fps clock");
    app.add_flag("--no-draw", o.noDraw, "with --headless: run the game without drawing its pictures");
    app.add_option("--frames", frames, "stop after N frames")
        ->type_name("N")
        ->check(Check(IsFrameCount, "a whole number of frames"));
    app.add_option("--screenshot", screenshot, "write a PNG of the last frame to FILE")->type_name("FILE");
    app.add_option("--data-dir", dataDir, "keep the saved progress in DIR instead of the player's data folder")
        ->type_name("DIR");
    app.add_option("--data", data, "read the game's own data (scenes, pictures, sounds) from DIR")->type_name("DIR");
    app.add_option("--seed", seed, "deal the game of seed N again (default: a new seed each run)")
        ->type_name("N")
        ->check(Check(IsSeed, "a whole number from 0 to 18446744073709551615"));
    app.add_option("--scene", o.scene, "start in the scene NAME")->type_name("NAME");
    app.add_flag("--console", o.console, "read automation commands on standard input, answer in JSON lines");
    app.add_flag("--autoplay", o.autoplay, "let the bot play the stages given with --stage, one JSON line each");
    // Each --stage takes exactly one word and repeats add up: "--stage 1-1 --stage 2-3" gives two
    // entries. Without expected(1) a vector option would also swallow the words after it.
    // GameRun::Start dereferences ParseStageTarget for each entry without testing it, so this
    // check has to stay.
    app.add_option("--stage", o.stages, "a stage for --autoplay: 1-1..1-15, 2-1..2-12, score or daily (repeatable)")
        ->type_name("C-N")
        ->expected(1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->check(Check([](const std::string& t) { return ParseStageTarget(t).has_value(); },
                      "1-1..1-15, 2-1..2-12, score or daily"));
    app.add_flag("--stats", o.stats, "print the saved statistics and achievements as one JSON object and exit");
    // Only checked here; the text is kept as typed and parsed again when the run starts.
    app.add_option("--date", o.date, "play the daily stage of DATE (YYYY-MM-DD) instead of today's")
        ->type_name("DATE")
        ->check(Check([](const std::string& t) { return game::ParseDate(t).has_value(); }, "a date as YYYY-MM-DD"));
    app.add_flag("--verbose", o.verbose, "also write the info lines to standard error");
    app.add_option("--bot-mistakes", o.botMistakes, "the bot presses a wrong or extra ingredient with chance P (0..1)")
        ->type_name("P")
        ->check(Check(IsChance, "a chance from 0 to 1"));
  }
};

// CLI11's messages may span lines; a command-line error is one line.
std::string OneLine(std::string text) {
  // Inner line breaks become blanks and those at the end are dropped: "a\nb\n" comes out as "a b".
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// Ends without a line break; the caller adds it.
std::string VersionText() {
  return std::string("bunstack ") + BUNSTACK_VERSION + "\nLicence: " + BUNSTACK_LICENSE +
         " (see the LICENSE file that comes with the game)\n" + BUNSTACK_COPYRIGHT;
}

std::string Usage() {
  // Receives the bindings and is never read; it must be declared before `line`, which refers to
  // it.
  Options ignored;
  CommandLine line(ignored);
  return line.app.help();
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  CommandLine line(o);
  // CLI11 takes the words last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // CLI11 reports --help and --version by throwing. Both types derive from ParseError, so their
    // handlers must come before that one or they would be reported as errors.
    line.app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Returning here skips the combination checks below, so help is shown even beside flags that
    // do not go together.
    o.help = true;
    return result;
  } catch (const CLI::CallForVersion&) {
    o.version = true;
    return result;
  } catch (const CLI::ParseError& e) {
    result.error = OneLine(e.what());
    return result;
  }
  if (const std::vector<std::string> rest = line.app.remaining(); !rest.empty()) {
    // CLI11 leaves the "--" itself among the left-over words. For "-- foo" the list is "--", "foo"
    // and the error names rest[1]; a lone "--" sets no error and parsing goes on.
    const bool afterDashes = rest.front() == "--";
    if (afterDashes && rest.size() > 1)
      result.error = "unexpected argument \"" + rest[1] + "\" after \"--\": the game takes options only";
    else if (!afterDashes && rest.front().starts_with("-"))
      result.error = "unknown option \"" + rest.front() + "\"";
    else if (!afterDashes)
      result.error = "unexpected argument \"" + rest.front() + "\": the game takes options only";
    if (!result.error.empty()) return result;
  }
  // The test is whether the flag was given, not what its value is, since a default such as seed 0
  // is also a valid choice.
  if (line.app.count("--frames") > 0) o.frames = line.frames;
  if (line.app.count("--screenshot") > 0) o.screenshot = line.screenshot;
  if (line.app.count("--data-dir") > 0) o.dataDir = line.dataDir;
  if (line.app.count("--data") > 0) o.data = line.data;
  if (line.app.count("--seed") > 0) o.seed = line.seed;

  // The first rule that matches supplies the only message: --autoplay with --console but no
  // --stage is told about the missing stage. Screenshot is tested for being given, whatever its
  // path.
  if (o.noDraw && !o.headless)
    result.error = "--no-draw is only for --headless";
  else if (o.noDraw && o.screenshot)
    result.error = "--no-draw draws nothing to take a screenshot of";
  else if (o.autoplay && o.stages.empty())
    result.error = "--autoplay needs at least one --stage";
  else if (!o.autoplay && !o.stages.empty())
    result.error = "--stage is only for --autoplay";
  else if (o.autoplay && o.console)
    result.error = "--autoplay and --console cannot be used together";
  else if (o.stats && (o.autoplay || o.console || o.screenshot))
    result.error = "--stats prints the statistics and exits: it takes no --autoplay, --console or --screenshot";
  // The options are filled in even when a combination was refused, so callers must look at `error`
  // first.
  return result;
}

}  // namespace app
