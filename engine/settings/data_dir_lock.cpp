#include "engine/settings/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/i18n/translations.h"
#include "engine/settings/data_dir.h"

namespace engine {
namespace fs = std::filesystem;

fs::path LockFileIn(const fs::path& dataDir) { return dataDir / "bunstack.lock"; }

namespace {
// An exclusive flock on `fd`; throws the player's sentence when it cannot be had. Closes `fd` then.
void LockOrThrow(int fd, const fs::path& dataDir, const fs::path& what) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return;
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK)
    throw DataDirError(Fill(
        // TRANSLATORS: the message when a second copy of the game starts; {folder} is a path.
        Tr("Bunstack is already running with the data folder {folder}"), {{"folder", dataDir.string()}}));
  throw DataDirError(
      DescribeDataDirProblem(dataDir, error, "cannot lock " + what.string() + ": " + std::strerror(error)));
}
}  // namespace

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);  // a failure is described below, from what the folder is
  // The folder itself carries the lock: a file in it can be deleted under a running game, the
  // folder cannot while the game has it open.
  const int folderFd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) {
    const int error = errno;
    throw DataDirError(
        DescribeDataDirProblem(dataDir, error, "cannot open " + dataDir.string() + ": " + std::strerror(error)));
  }
  LockOrThrow(folderFd, dataDir, dataDir);
  // The lock file too, which is what older versions of the game look at.
  const fs::path file = LockFileIn(dataDir);
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    ::close(folderFd);
    throw DataDirError(
        DescribeDataDirProblem(dataDir, error, "cannot create " + file.string() + ": " + std::strerror(error)));
  }
  try {
    LockOrThrow(fd, dataDir, file);
  } catch (const DataDirError&) {
    ::close(folderFd);
    throw;
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(folderFd, fd));
}

DataDirLock::~DataDirLock() {
  ::close(fileFd_);
  ::close(folderFd_);
}

}  // namespace engine
