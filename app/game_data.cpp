/*
 * Settles which data folder this run uses and tells the player when none is found or when the one
 * they named is passed over. A folder given on the command line wins over the environment
 * variable, and the search itself is left to the engine.
 */
#include "app/game_data.h"

#include <cstdlib>
#include <ostream>
#include <string>

#include "app/options.h"

namespace app {

namespace fs = std::filesystem;

namespace {
std::string Places(const std::vector<fs::path>& looked) {
  std::string text;
  for (std::size_t i = 0; i < looked.size(); ++i) {
    // Gives "A", "A and B" or "A, B and C": the last entry is joined with "and", the others with a
    // comma.
    if (i > 0) text += i + 1 == looked.size() ? " and " : ", ";
    text += looked[i].string();
  }
  return text;
}
}  // namespace

std::optional<engine::DataFolder> FindGameData(const Options& options, const fs::path& programDir, std::ostream& err) {
  std::optional<fs::path> named = options.data;
  std::string namedBy = "--data";
  if (!named) {
    // A variable set to the empty string counts as not set.
    if (const char* env = std::getenv("BUNSTACK_DATA"); env != nullptr && *env != '\0') named = fs::path(env);
    namedBy = "BUNSTACK_DATA";
  }
  const engine::DataSearch search = engine::FindDataFolder(named, programDir, "bunstack");
  if (!search.found) {
    err << "bunstack: cannot find the game's data (a folder with Scenes/ and Resources/) in " << Places(search.looked)
        << "; point at it with --data DIR or BUNSTACK_DATA=DIR.\n";
    return std::nullopt;
  }
  // Reached only when a folder was found, so this warns that a different one is used and the run
  // goes on.
  if (named && !engine::HoldsGameData(*named))
    err << "bunstack: " << namedBy << " " << named->string() << " holds no Scenes/ and Resources/; using "
        << search.found->root.string() << "\n";
  return search.found;
}

}  // namespace app
