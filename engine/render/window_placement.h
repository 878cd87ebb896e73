#pragma once
// Where the game's window opens: fitted to the display it is on, at most 90 % of the display's
// usable height (the desktop minus panels and docks), keeping the game's 9:16 shape and never
// off screen; a size the player left it at is kept within those bounds. Also the window's own
// size and fullscreen state, for the program to keep between runs. Nothing here acts on an
// offscreen target. Cost: a few SDL window calls, once at start and once at the end.
#include <optional>

namespace engine {

class RenderTarget;

struct WindowRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The window for a display whose usable area is `usable`: `kept`'s height when there is one
// (clamped to at least 160 points), else as tall as allowed, at most 90 % of the usable height,
// 9:16, centred in the usable area.
[[nodiscard]] WindowRect FitWindow(const WindowRect& usable, std::optional<WindowSize> kept);

// The usable area of the display the window is on; nullopt offscreen or when SDL cannot say.
[[nodiscard]] std::optional<WindowRect> UsableDisplayArea(const RenderTarget& target);
// Moves and sizes the window (in points).
void PlaceWindow(RenderTarget& target, const WindowRect& rect);
// The window's size in points while it is a window; nullopt in fullscreen or offscreen.
[[nodiscard]] std::optional<WindowSize> WindowedSize(const RenderTarget& target);
void SetFullscreen(RenderTarget& target, bool fullscreen);

}  // namespace engine
