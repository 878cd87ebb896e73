#include "engine/settings/data_dir.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
fs::path FromUtf8(const char* text) { return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text))); }

fs::path FallbackDataDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return FromUtf8(home) / ".local" / "share" / "bunstack";
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  return (ec ? fs::path(".") : temp) / "bunstack";
}
}  // namespace

fs::path DefaultDataDir() {
  fs::path dir;
  if (char* pref = SDL_GetPrefPath("Bunstack", "bunstack")) {
    dir = FromUtf8(pref);
    SDL_free(pref);
  } else {
    dir = FallbackDataDir();
    Log::Info("No data folder from SDL (" + std::string(SDL_GetError()) + "); using " + dir.string());
  }
  // SDL answers with a trailing slash; drop it so the path compares and prints cleanly.
  if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();

  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Error("Could not create the data folder " + dir.string() + ": " + ec.message());
  return dir;
}

fs::path SettingsFileIn(const fs::path& dataDir) { return dataDir / "settings.db"; }

}  // namespace engine
