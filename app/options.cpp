#include "app/options.h"

#include <charconv>
#include <sstream>

#include "app/autoplay/stage_target.h"

namespace app {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

std::string Usage() {
  return "usage: bunstack [options]\n"
         "  --headless          run without a window or sound device, on a virtual 60 fps clock\n"
         "  --no-draw           with --headless: run the game without drawing its pictures\n"
         "  --frames N          stop after N frames\n"
         "  --screenshot FILE   write a PNG of the last frame\n"
         "  --data-dir DIR      keep the saved progress in DIR instead of the player's data folder\n"
         "  --seed N            random seed (default 1)\n"
         "  --scene NAME        start in the scene NAME\n"
         "  --console           read automation commands on standard input, answer in JSON lines\n"
         "  --autoplay          let the bot play the stages given with --stage, one JSON line each\n"
         "  --stage C-N         a stage for --autoplay: 1-1..1-15, 2-1..2-12 or score (repeatable)\n"
         "  --bot-mistakes P    the bot presses a wrong or extra ingredient with chance P (0..1),\n"
         "                      and now and then lets a guest wait until it gives up\n"
         "  --help              show this help\n"
         "  --version           show the version\n"
         "In a window, F11 toggles fullscreen and Escape is the back key.\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        result.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--no-draw") {
      o.noDraw = true;
    } else if (a == "--console") {
      o.console = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--frames") {
      long long n = 0;
      if (!value(v)) return result;
      if (!ParseNumber(v, n) || n < 0) {
        result.error = "--frames needs a whole number of frames, not \"" + v + "\"";
        return result;
      }
      o.frames = n;
    } else if (a == "--screenshot") {
      if (!value(v)) return result;
      o.screenshot = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return result;
      o.dataDir = v;
    } else if (a == "--seed") {
      if (!value(v)) return result;
      if (!ParseNumber(v, o.seed)) {
        result.error = "--seed needs a whole number, not \"" + v + "\"";
        return result;
      }
      o.seedGiven = true;
    } else if (a == "--scene") {
      if (!value(v)) return result;
      o.scene = v;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--stage") {
      if (!value(v)) return result;
      if (!ParseStageTarget(v)) {
        result.error = "--stage needs 1-1..1-15, 2-1..2-12 or score, not \"" + v + "\"";
        return result;
      }
      o.stages.push_back(v);
    } else if (a == "--bot-mistakes") {
      if (!value(v)) return result;
      std::istringstream in(v);
      double p = -1.0;
      in >> p;
      if (in.fail() || !in.eof() || p < 0.0 || p > 1.0) {
        result.error = "--bot-mistakes needs a chance from 0 to 1, not \"" + v + "\"";
        return result;
      }
      o.botMistakes = p;
    } else {
      result.error = "unknown option \"" + a + "\"";
      return result;
    }
  }
  if (o.noDraw && !o.headless) result.error = "--no-draw is only for --headless";
  else if (o.noDraw && o.screenshot) result.error = "--no-draw draws nothing to take a screenshot of";
  else if (o.autoplay && o.stages.empty()) result.error = "--autoplay needs at least one --stage";
  else if (!o.autoplay && !o.stages.empty()) result.error = "--stage is only for --autoplay";
  else if (o.autoplay && o.console) result.error = "--autoplay and --console cannot be used together";
  return result;
}

}  // namespace app
