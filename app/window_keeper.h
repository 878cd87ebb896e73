#pragma once
// The window as the player left it: its size and fullscreen, kept in the settings store under
// "WINDOWWIDTH", "WINDOWHEIGHT" and "FULLSCREEN". At start the window opens fitted to the
// screen (at most 90 % of the usable height, 9:16, never off screen) at the kept size, in
// fullscreen if it was; at the end of the run the current state is written back. Headless
// runs have no window and touch none of it.
namespace engine {
class Engine;
}

namespace app {

void RestoreWindow(engine::Engine& engine);
void KeepWindow(engine::Engine& engine);

}  // namespace app
