#pragma once
// Where the player's own files live. Cost: one SDL call and a create_directories.
#include <filesystem>

namespace engine {

// The player's data folder: SDL_GetPrefPath("Bunstack", "bunstack"), or $HOME/.local/share/bunstack
// when SDL cannot tell. The folder is created; a failure is logged and the path returned anyway,
// so opening a file there reports the real problem.
[[nodiscard]] std::filesystem::path DefaultDataDir();

// The settings file inside a data folder: "<dir>/settings.db".
[[nodiscard]] std::filesystem::path SettingsFileIn(const std::filesystem::path& dataDir);

}  // namespace engine
