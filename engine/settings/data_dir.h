#pragma once
// Where the player's own files live. Cost: two getenv calls and a create_directories.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The player's data folder: Bunstack/bunstack in $XDG_DATA_HOME (an empty or relative value
// counts as unset, as the XDG rule says), else in $HOME/.local/share, else <temp>/bunstack. The
// folder is created; a failure is logged and the path returned anyway, so opening a file there
// reports the real problem.
[[nodiscard]] std::filesystem::path DefaultDataDir();

// The settings file inside a data folder: "<dir>/settings.db".
[[nodiscard]] std::filesystem::path SettingsFileIn(const std::filesystem::path& dataDir);

// A plain sentence for a data folder the game cannot keep its progress in: it names the folder,
// says what is wrong with it (a file, not a folder; a full disk; read-only; a read-only save
// file in it) as far as the folder itself shows, and what to do. `error` is the errno of the failure when known (0
// otherwise); `technical` (the library's words) is added only when the folder shows nothing wrong. Cost: a few stat
// calls.
[[nodiscard]] std::string DescribeDataDirProblem(const std::filesystem::path& dataDir, int error,
                                                 std::string_view technical);

}  // namespace engine
