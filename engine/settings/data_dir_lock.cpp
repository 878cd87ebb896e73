/*
 * Lets one process at a time use a data folder: Acquire opens the lock file and takes a
 * non-blocking flock, and the returned object keeps the descriptor, and with it the lock, until it
 * is destroyed.
 */
#include "engine/settings/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/settings/data_dir.h"

namespace engine {
namespace fs = std::filesystem;

fs::path LockFileIn(const fs::path& dataDir) { return dataDir / "bunstack.lock"; }

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);  // a failure is described below, from what the folder is
  const fs::path file = LockFileIn(dataDir);
  // O_CLOEXEC keeps the descriptor out of programs this process starts, which could otherwise hold
  // the lock after the game ends.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    throw DataDirError(
        DescribeDataDirProblem(dataDir, error, "cannot create " + file.string() + ": " + std::strerror(error)));
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
      throw DataDirError("Bunstack is already running with the data folder " + dataDir.string());
    throw DataDirError(
        DescribeDataDirProblem(dataDir, error, "cannot lock " + file.string() + ": " + std::strerror(error)));
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

// Closing releases the lock; the file itself stays.
DataDirLock::~DataDirLock() { ::close(fd_); }

}  // namespace engine
