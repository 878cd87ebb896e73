/*
 * Gives a settings file and its SQLite companions a second, timestamped name in the same folder,
 * and finds such copies again later. KeepDamagedCopy drives the work: it takes up a kept copy that
 * shares the file's inode or picks a free name, then keeps the main file, then the companions, and
 * syncs the folder last. The main file goes first because its shared inode is how a repeated call
 * recognises an unfinished attempt. No state is held between calls; everything is read from the
 * disk.
 */
#include "engine/settings/damaged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Looks at the name itself without following links, so a dangling symlink still counts as taken.
bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(file, ec));
}

bool NameIsFree(const fs::path& candidate) {
  if (Exists(candidate)) return false;
  // The companions are kept under the same base name, so a leftover "X-wal" rules out X even when
  // X itself is gone.
  for (const char* companion : kCompanionSuffixes) {
    if (Exists(WithSuffix(candidate, companion))) return false;
  }
  return true;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat sa {
  }, sb{};
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

bool SyncFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  // The close stands left of && so that the descriptor is released even when fsync failed.
  return ::close(fd) == 0 && ok;
}

// A hard link, or where the file system has none, a copy synced to disk.
bool KeepAs(const fs::path& from, const fs::path& to, std::string& error) {
  if (::link(from.c_str(), to.c_str()) == 0) return true;
  const int linkError = errno;
  // The link is already there from an earlier attempt. Another file under that name falls through
  // to the error below and is left alone.
  if (linkError == EEXIST && SameFile(from, to)) return true;
  // With these errors a link is impossible here but a copy may still work; any other error ends
  // the attempt.
  if (linkError != EPERM && linkError != EXDEV && linkError != ENOTSUP && linkError != EMLINK) {
    error = "could not keep " + from.string() + " as " + to.string() + ": " + std::strerror(linkError);
    return false;
  }
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::none, ec);
  if (ec || !SyncFile(to)) {
    error = "could not copy " + from.string() + " to " + to.string() + ": " + (ec ? ec.message() : "sync failed");
    return false;
  }
  return true;
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

bool IsCopyName(const std::string& name, const std::string& prefix) {
  if (name.rfind(prefix, 0) != 0) return false;
  for (const char* companion : kCompanionSuffixes) {
    const std::string suffix(companion);
    // With the prefix "settings.db.damaged-", "settings.db.damaged-X-2" is a copy name and
    // "settings.db.damaged-X-wal" is not.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      return false;
  }
  return true;
}

}  // namespace

fs::path WithSuffix(const fs::path& file, const char* suffix) {
  fs::path out = file;
  // Appends to the name itself, giving "settings.db-wal"; the / operator would add a path level.
  out += suffix;
  return out;
}

fs::path DamagedCopyName(const fs::path& file, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", &local);
  return WithSuffix(file, stamp);
}

std::vector<fs::path> DamagedCopiesOf(const fs::path& file) {
  std::vector<fs::path> out;
  const std::string prefix = file.filename().string() + ".damaged-";
  std::error_code ec;
  for (fs::directory_iterator it(FolderOf(file), ec), end; !ec && it != end; it.increment(ec)) {
    if (IsCopyName(it->path().filename().string(), prefix) && it->is_regular_file(ec)) out.push_back(it->path());
  }
  return out;
}

std::optional<fs::path> KeptCopySharingFile(const fs::path& file) {
  struct stat info {};
  // A hard-linked copy raises the link count to at least 2, so a count of 1 settles it without
  // reading the folder. A byte copy has its own inode and is not found here.
  if (::lstat(file.c_str(), &info) != 0 || info.st_nlink < 2) return std::nullopt;
  for (const fs::path& copy : DamagedCopiesOf(file)) {
    if (SameFile(file, copy)) return copy;
  }
  return std::nullopt;
}

std::optional<fs::path> KeepDamagedCopy(const fs::path& file, std::string& error) {
  std::optional<fs::path> target = KeptCopySharingFile(file);
  if (!target) {
    const fs::path base = DamagedCopyName(file, std::time(nullptr));
    target = base;
    // Two calls within one second get the same stamp. The names tried are base, base-2, up to
    // base-1000, then it gives up.
    for (int n = 2; !NameIsFree(*target); ++n) {
      if (n > 1000) {
        error = "no free name beside " + base.string();
        return std::nullopt;
      }
      *target = WithSuffix(base, ("-" + std::to_string(n)).c_str());
    }
    if (!KeepAs(file, *target, error)) return std::nullopt;
  }
  for (const char* companion : kCompanionSuffixes) {
    const fs::path from = WithSuffix(file, companion);
    if (Exists(from) && !KeepAs(from, WithSuffix(*target, companion), error)) return std::nullopt;
  }
  if (!SyncFolder(FolderOf(file))) {
    error = "could not sync the folder " + FolderOf(file).string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  return target;
}

CompanionsPresent PresentCompanions(const fs::path& file) {
  CompanionsPresent present{};
  for (std::size_t i = 0; i < kCompanionSuffixes.size(); ++i)
    present[i] = Exists(WithSuffix(file, kCompanionSuffixes[i]));
  return present;
}

bool RemoveCompanions(const fs::path& file, const CompanionsPresent& keep) {
  bool ok = true;
  for (std::size_t i = 0; i < kCompanionSuffixes.size(); ++i) {
    if (keep[i]) continue;
    std::error_code ec;
    // A companion that does not exist sets no error, and one failure does not stop the others from
    // being removed.
    fs::remove(WithSuffix(file, kCompanionSuffixes[i]), ec);
    ok = ok && !ec;
  }
  return ok;
}

bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace engine
