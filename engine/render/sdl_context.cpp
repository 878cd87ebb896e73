#include "engine/render/sdl_context.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <stdexcept>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {
// SDL's subsystems and SDL_ttf count their own users; SDL_image does not, so we count for it.
int g_liveContexts = 0;

// Pictures are big buffers that come and go with scenes and tweens. glibc raises its mmap
// threshold to the size of each mapped buffer freed, so after the first freed picture the
// rest land in the heap, where the holes they leave stay resident. A fixed threshold keeps
// each one mapped on its own and given back the moment it is freed.
void KeepPixelBuffersMapped() {
#if defined(__GLIBC__)
  constexpr int kMappedFrom = 128 * 1024;
  mallopt(M_MMAP_THRESHOLD, kMappedFrom);
#endif
}
}  // namespace

SdlContext::SdlContext(Video video)
    : video_(video), flags_(SDL_INIT_EVENTS | SDL_INIT_TIMER | (video == Video::On ? SDL_INIT_VIDEO : 0u)) {
  KeepPixelBuffersMapped();
  if (SDL_InitSubSystem(flags_) != 0) {
    const std::string what = video == Video::On ? "Cannot open a display: " : "Cannot start SDL: ";
    throw std::runtime_error(what + SDL_GetError());
  }
  if (video == Video::On) {
    // With no display SDL quietly falls back to a driver that shows nothing; unless someone
    // asked for that driver on purpose, a player would stare at nothing, so say so instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the hint or the environment
    const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible && !(asked && *asked)) {
      SDL_QuitSubSystem(flags_);
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
      throw std::runtime_error("Cannot open a display: no X11 or Wayland display was found");
    }
  }
  if (TTF_Init() != 0) {
    const std::string message = std::string("Cannot start SDL_ttf: ") + TTF_GetError();
    SDL_QuitSubSystem(flags_);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    throw std::runtime_error(message);
  }
  if (g_liveContexts++ == 0 && (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    // SVG needs no init; only PNG pictures would be missing, and each says so when loaded.
    Log::Warning(std::string("SDL_image has no PNG support: ") + IMG_GetError());
  }
}

void ReleaseSdlThreadState() { SDL_TLSCleanup(); }

SdlContext::~SdlContext() {
  if (--g_liveContexts == 0) IMG_Quit();
  TTF_Quit();
  SDL_QuitSubSystem(flags_);
  // SDL_Quit also frees hints and other global state, but only once nobody else (an audio
  // layer holding its own subsystem) still uses SDL.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace engine
