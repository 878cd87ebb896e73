/*
 * Passes text to SDL up to its first NUL, once video is initialised.
 */
#include "engine/platform/clipboard.h"

#include <SDL2/SDL.h>

namespace engine {

bool CopyToClipboard(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace engine
