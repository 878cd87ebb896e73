/*
 * Fits a 9:16 window into a display's usable area and reads or applies window state through SDL.
 * UsableDisplayArea yields the rectangle FitWindow takes, and FitWindow's result, worked out
 * without touching SDL, is in the form PlaceWindow applies. UsableDisplayArea, PlaceWindow and
 * WindowedSize give up quietly when the target has no SDL window.
 */
#include "engine/render/window_placement.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/render_target.h"

namespace engine {

namespace {
constexpr double kMostOfTheHeight = 0.9;
constexpr double kWidthPerHeight = 9.0 / 16.0;
constexpr int kSmallestHeight = 160;
}  // namespace

WindowRect FitWindow(const WindowRect& usable, std::optional<WindowSize> kept) {
  const int tallest = std::max(1, static_cast<int>(std::floor(usable.height * kMostOfTheHeight)));
  // Only the kept height counts; the width is derived from it again. The lower bound drops to
  // `tallest` on a tiny display, as std::clamp needs low <= high: a usable height of 100 gives 90
  // for both.
  int height = kept ? std::clamp(kept->height, std::min(kSmallestHeight, tallest), tallest) : tallest;
  int width = static_cast<int>(std::lround(height * kWidthPerHeight));
  if (width > usable.width) {  // a display taller than it is wide and very narrow
    // In a usable area of 400x1000, height 900 asks for width 506, so the width becomes 400 and
    // the height 711.
    width = std::max(1, usable.width);
    height = static_cast<int>(std::lround(width / kWidthPerHeight));
  }
  return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

std::optional<WindowRect> UsableDisplayArea(const RenderTarget& target) {
  SDL_Window* window = target.SdlWindow();
  if (window == nullptr) return std::nullopt;
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect area{};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0) return std::nullopt;
  return WindowRect{area.x, area.y, area.w, area.h};
}

void PlaceWindow(RenderTarget& target, const WindowRect& rect) {
  SDL_Window* window = target.SdlWindow();
  if (window == nullptr) return;
  SDL_SetWindowSize(window, rect.width, rect.height);
  SDL_SetWindowPosition(window, rect.x, rect.y);
}

std::optional<WindowSize> WindowedSize(const RenderTarget& target) {
  SDL_Window* window = target.SdlWindow();
  if (window == nullptr || target.IsFullscreen()) return std::nullopt;
  WindowSize size;
  SDL_GetWindowSize(window, &size.width, &size.height);
  return size;
}

void SetFullscreen(RenderTarget& target, bool fullscreen) {
  if (target.IsFullscreen() != fullscreen) target.ToggleFullscreen();
}

}  // namespace engine
