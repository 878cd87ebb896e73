#pragma once
// The desktop's clipboard, through SDL. Needs SDL's video subsystem (a window run); without one
// (headless) nothing is copied. Cost: one call into SDL.
#include <string>

namespace engine {

// Puts `text` (UTF-8) on the clipboard. False when there is no clipboard to put it on.
bool CopyToClipboard(const std::string& text);

}  // namespace engine
