/*
 * Refuses unsuitable paths first, before mkostemp, so a refused path creates nothing. After that
 * each step feeds one error code, and a single exit removes the temporary file and words the
 * error.
 */
#include "engine/platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string Reason(int code) { return std::strerror(code); }

// A write may take only part of the bytes: if 4 of 10 go out, the loop tries again with the other
// 6. Empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool ReplaceFile(const fs::path& file, std::string_view bytes, std::string& error) {
  if (!file.has_filename()) {
    error = file.string() + " names a folder, not a file";
    return false;
  }
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  std::error_code ec;
  const fs::file_status folderStatus = fs::status(folder, ec);
  if (!fs::is_directory(folderStatus)) {
    error = fs::exists(folderStatus) ? folder.string() + " is not a folder" : "there is no folder " + folder.string();
    return false;
  }
  // symlink_status looks at the link itself, so a symbolic link is refused even when it points to
  // a regular file; the rename would replace the link.
  const fs::file_status target = fs::symlink_status(file, ec);
  if (fs::exists(target) && !fs::is_regular_file(target)) {
    error = file.string() + " exists and is not a regular file";
    return false;
  }

  const std::string pattern = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a file in " + folder.string() + ": " + Reason(errno);
    return false;
  }
  const std::string temporary(name.data());
  // Each step runs only when the ones before it worked; the first failure's errno is kept.
  int code = 0;
  const auto step = [&code](bool done) {
    if (code == 0 && !done) code = errno != 0 ? errno : EIO;
  };
  step(WriteAll(fd, bytes));
  // mkostemp makes the file private; a written file is as readable as any other the user makes.
  if (code == 0) step(::fchmod(fd, 0644) == 0);
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on an incomplete file.
  if (code == 0) step(::fsync(fd) == 0);
  // Runs even after a failure, so the descriptor is released; step keeps the earlier code.
  step(::close(fd) == 0);
  if (code == 0) step(::rename(temporary.c_str(), file.c_str()) == 0);
  if (code != 0) {
    ::unlink(temporary.c_str());
    error = "cannot write " + file.string() + ": " + Reason(code);
    return false;
  }
  return true;
}

}  // namespace engine
