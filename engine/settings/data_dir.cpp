/*
 * Settles where the player's data lives and puts a failure there into words. DefaultDataDir takes
 * the first usable base folder from the environment, falls back to the temporary folder and
 * creates the result. DescribeDataDirProblem combines the caller's errno with a fresh look at the
 * disk and tests the causes in a fixed order, so the first match decides the sentence.
 */
#include "engine/settings/data_dir.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// The char8_t string makes the path constructor read the bytes as UTF-8. `text` must not be null,
// so callers test the getenv result first.
fs::path FromUtf8(const char* text) { return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text))); }

// The folder for the user's data files by the XDG rule: $XDG_DATA_HOME, where an empty or
// relative value counts as unset, else $HOME/.local/share. Empty when neither is known.
fs::path DataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty path is not absolute, so this one test turns away both empty and relative values.
  if (xdg != nullptr && FromUtf8(xdg).is_absolute()) return FromUtf8(xdg);
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return FromUtf8(home) / ".local" / "share";
  return {};
}
}  // namespace

fs::path DefaultDataDir() {
  fs::path dir = DataHome();
  if (!dir.empty()) {
    dir = dir / "Bunstack" / "bunstack";
  } else {
    std::error_code ec;
    const fs::path temp = fs::temp_directory_path(ec);
    dir = (ec ? fs::path(".") : temp) / "bunstack";
    Log::Info("Neither XDG_DATA_HOME nor HOME is set; using " + dir.string());
  }

  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Error("Could not create the data folder " + dir.string() + ": " + ec.message());
  return dir;
}

fs::path SettingsFileIn(const fs::path& dataDir) { return dataDir / "settings.db"; }

namespace {
// The folder itself, or the nearest folder above it that exists (what a create would write to).
fs::path NearestExisting(const fs::path& dir, bool& blockedByFile) {
  blockedByFile = false;
  std::error_code ec;
  // For "/a/b/c" where only "/a" exists, this steps up twice and returns "/a". A relative path
  // with no existing part runs out to an empty path and ends the loop.
  for (fs::path at = dir; !at.empty(); at = at.parent_path()) {
    const fs::file_status status = fs::status(at, ec);
    if (fs::exists(status)) {
      blockedByFile = !fs::is_directory(status);
      return at;
    }
    // The root is its own parent, so without this test the loop would never end there.
    if (at == at.parent_path()) break;
  }
  return {};
}
}  // namespace

std::string DescribeDataDirProblem(const fs::path& dataDir, int error, std::string_view technical) {
  const std::string dir = dataDir.string();
  const std::string another = " (or start Bunstack with --data-dir and another folder)";
  bool blockedByFile = false;
  const fs::path existing = NearestExisting(dataDir, blockedByFile);
  if (blockedByFile || error == ENOTDIR || error == EEXIST) {
    const std::string file = existing.empty() ? dir : existing.string();
    return "The data folder " + dir + " cannot be made: " + file +
           " is a file, not a folder. Move or rename that file" + another + ", then start the game again.";
  }
  struct statvfs disk {};
  const bool known = !existing.empty() && ::statvfs(existing.c_str(), &disk) == 0;
  // f_bavail leaves out the blocks reserved for root and f_bfree counts them. With f_bavail 0 and
  // f_bfree 500 the disk is full for an ordinary user, but root can still write.
  if (error == ENOSPC || error == EDQUOT || (known && disk.f_bavail == 0 && ::geteuid() != 0) ||
      (known && disk.f_bfree == 0)) {
    return "The disk that holds the data folder " + dir +
           " is full, so Bunstack cannot keep your progress there. Free some space on it, then start the game "
           "again.";
  }
  // The mount flag and the access test find the cause even when the caller passed 0 as `error`.
  if (error == EROFS || error == EACCES || error == EPERM || (known && (disk.f_flag & ST_RDONLY) != 0) ||
      (!existing.empty() && ::access(existing.c_str(), W_OK) != 0)) {
    return "The data folder " + dir + " is read-only, so Bunstack cannot keep your progress there. Make it writable" +
           another + ", then start the game again.";
  }
  // The folder is writable but the save file (or a companion SQLite keeps beside it) is not.
  const fs::path save = SettingsFileIn(dataDir);
  // The empty suffix stands for settings.db itself.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path file = save;
    file += suffix;
    std::error_code ec;
    // Existence is tested first because access also fails on a missing file, which would then be
    // reported as read-only.
    if (fs::exists(fs::symlink_status(file, ec)) && ::access(file.c_str(), W_OK) != 0) {
      return "The save file " + file.string() +
             " is read-only, so Bunstack cannot keep your progress in it. Make it writable" + another +
             ", then start the game again.";
    }
  }
  return "Bunstack cannot keep your progress in the data folder " + dir + " (" + std::string(technical) +
         "). Check that folder" + another + ", then start the game again.";
}

}  // namespace engine
