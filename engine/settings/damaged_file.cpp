/*
 * Sets a damaged settings file and its companions aside under a timestamped name. The move first
 * settles on a name that is free for the whole group, then renames the main file, then the
 * companions, so a failure of the first rename leaves all of them where they were.
 */
#include "engine/settings/damaged_file.h"

#include <array>
#include <system_error>

namespace engine {
namespace {
namespace fs = std::filesystem;

// A hot journal or WAL left beside a fresh file would be replayed into it, so they move too.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& file, const char* suffix) {
  fs::path out = file;
  // += extends the file name itself, where / would start a new path component.
  out += suffix;
  return out;
}

// symlink_status does not follow links, so a dangling symlink also counts as taken.
bool NameIsFree(const fs::path& candidate) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(candidate, ec))) return false;
  for (const char* companion : kCompanions) {
    if (fs::exists(fs::symlink_status(WithSuffix(candidate, companion), ec))) return false;
  }
  return true;
}
}  // namespace

fs::path DamagedCopyName(const fs::path& file, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // With a four-digit year the stamp takes 24 characters plus the terminator.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", &local);
  return WithSuffix(file, stamp);
}

std::optional<fs::path> MoveDamagedFileAside(const fs::path& file, std::string& error) {
  const fs::path base = DamagedCopyName(file, std::time(nullptr));
  fs::path target = base;
  // Tries base, then base-2 up to base-1000, before giving up.
  for (int n = 2; !NameIsFree(target); ++n) {
    if (n > 1000) {
      error = "no free name beside " + base.string();
      return std::nullopt;
    }
    target = WithSuffix(base, ("-" + std::to_string(n)).c_str());
  }

  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    error = "could not rename " + file.string() + " to " + target.string() + ": " + ec.message();
    return std::nullopt;
  }
  for (const char* companion : kCompanions) {
    const fs::path from = WithSuffix(file, companion);
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    const fs::path to = WithSuffix(target, companion);
    fs::rename(from, to, ec);
    if (ec) {
      error = "moved the file to " + target.string() + " but could not rename " + from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace engine
