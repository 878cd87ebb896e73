#pragma once
// Whether a window manager looks after the window's display. Desktop fullscreen is a request to
// the window manager on X11; with none running the request changes SDL's idea of the window's
// size but not the window itself. Cost: one property read on the X server, none elsewhere.
struct SDL_Window;

namespace engine {

// True unless the window is on an X11 display that has no window manager (or cannot be asked).
[[nodiscard]] bool HasWindowManager(SDL_Window* window);

}  // namespace engine
