#pragma once
// Where the game's own data lives (scenes, pictures, texts, sounds), found at start-up from the
// program's folder so that a build tree, an install under any prefix and an unpacked package all
// run without a path compiled in. Cost: a few stat calls, once.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A data folder holds Scenes/ and Resources/. Resources are looked up in `resourceRoots` in
// order: the folder's own Resources/, then (in a build tree) the sounds the build synthesised.
// Translations are looked up in `localeRoots` in order (each holds <lang>/LC_MESSAGES/*.mo):
// the folder's own locale/ (a data pack), the build tree's generated/locale, then the system's
// share/locale beside an installed share/<name> or share/games/<name>.
struct DataFolder {
  std::filesystem::path root;
  std::vector<std::filesystem::path> resourceRoots;
  std::vector<std::filesystem::path> localeRoots;
};

struct DataSearch {
  std::optional<DataFolder> found;
  std::vector<std::filesystem::path> looked;  // every folder tried, in order, for the message
};

// True when `folder` has both Scenes/ and Resources/.
[[nodiscard]] bool HoldsGameData(const std::filesystem::path& folder);

// Tries, in order: `named` (a folder the player pointed at), `programDir`/../share/<name>
// (an install), `programDir`/../share/games/<name> (Debian's layout for games), then
// `programDir`/Assets (the build tree's layout). The first that holds the
// data wins.
[[nodiscard]] DataSearch FindDataFolder(const std::optional<std::filesystem::path>& named,
                                        const std::filesystem::path& programDir, const std::string& name);

}  // namespace engine
