#pragma once
// A message the player must read before the game ends, shown in a window of its own (SDL's
// message box) for someone who started the game from a desktop and never sees standard error.
// Blocks until it is closed. Cost: a window; nothing when there is no display.
#include <string>

namespace engine {

// Shows `message` under `title` with an OK button. False when no box could be shown (no display).
bool ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace engine
