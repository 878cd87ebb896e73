#include "engine/resources/data_folder.h"

#include <string>

namespace engine {

namespace fs = std::filesystem;

bool HoldsGameData(const fs::path& folder) {
  std::error_code ec;
  // The error_code overloads turn a folder that cannot be examined into false instead of an
  // exception.
  return !folder.empty() && fs::is_directory(folder / "Scenes", ec) && fs::is_directory(folder / "Resources", ec);
}

DataSearch FindDataFolder(const std::optional<fs::path>& named, const fs::path& programDir, const std::string& name) {
  DataSearch search;
  if (named) search.looked.push_back(*named);
  if (!programDir.empty()) {
    search.looked.push_back((programDir / ".." / "share" / name).lexically_normal());
    // Debian's games: the program in /usr/games, its data in /usr/share/games/<name>.
    search.looked.push_back((programDir / ".." / "share" / "games" / name).lexically_normal());
    search.looked.push_back(programDir / "Assets");
  }
  for (const fs::path& folder : search.looked) {
    if (!HoldsGameData(folder)) continue;
    std::error_code ec;
    DataFolder data;
    data.root = fs::weakly_canonical(folder, ec);
    if (ec) data.root = folder;
    data.resourceRoots.push_back(data.root / "Resources");
    // A build tree keeps the synthesised sounds apart from the checked-in assets; an install
    // merges them into Resources/.
    const fs::path generated = programDir / "generated" / "Assets" / "Resources";
    if (!programDir.empty() && fs::is_directory(generated, ec)) data.resourceRoots.push_back(generated);
    data.localeRoots.push_back(data.root / "locale");
    if (!programDir.empty()) data.localeRoots.push_back(programDir / "generated" / "locale");
    // Beside the folder where it was found, not where a link to it leads.
    data.localeRoots.push_back((folder / ".." / "locale").lexically_normal());
    data.localeRoots.push_back((folder / ".." / ".." / "locale").lexically_normal());
    search.found = std::move(data);
    break;
  }
  return search;
}

}  // namespace engine
