#pragma once
// Finds the game's own data for this run, from --data, $BUNSTACK_DATA or the program's folder,
// and words what went wrong for the player.
#include <filesystem>
#include <iosfwd>
#include <optional>

#include "engine/resources/data_folder.h"

namespace app {

struct Options;

// The data folder for this run, or nothing after one sentence on `err` naming every place
// looked and how to point at the data. A named folder without the data is a warning on `err`
// when a later place has it.
[[nodiscard]] std::optional<engine::DataFolder> FindGameData(const Options& options,
                                                             const std::filesystem::path& programDir,
                                                             std::ostream& err);

}  // namespace app
