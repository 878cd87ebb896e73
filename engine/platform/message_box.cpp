#include "engine/platform/message_box.h"

#include <SDL2/SDL_messagebox.h>

namespace engine {
namespace {

// SDL's box on X11 sets each line as it comes, so a long sentence is broken at spaces here.
std::string Wrapped(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t lineStart = 0;
  std::size_t lastSpace = std::string::npos;
  for (char c : text) {
    if (c == '\n') {
      out += c;
      lineStart = out.size();
      lastSpace = std::string::npos;
      continue;
    }
    if (c == ' ') lastSpace = out.size();
    out += c;
    if (out.size() - lineStart > width && lastSpace != std::string::npos) {
      out[lastSpace] = '\n';
      lineStart = lastSpace + 1;
      lastSpace = std::string::npos;
    }
  }
  return out;
}

}  // namespace

bool ShowErrorBox(const std::string& title, const std::string& message) {
  constexpr std::size_t kColumns = 60;
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), Wrapped(message, kColumns).c_str(), nullptr) ==
         0;
}

}  // namespace engine
