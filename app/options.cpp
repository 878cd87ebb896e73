#include "app/options.h"

#include <charconv>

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
         "  --frames N          stop after N frames\n"
         "  --screenshot FILE   write a PNG of the last frame\n"
         "  --data-dir DIR      keep the saved progress in DIR instead of the player's data folder\n"
         "  --seed N            random seed (default 1)\n"
         "  --scene NAME        start in the scene NAME\n"
         "  --console           read automation commands on standard input, answer in JSON lines\n"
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
    } else {
      result.error = "unknown option \"" + a + "\"";
      return result;
    }
  }
  return result;
}

}  // namespace app
