#pragma once
// One running game per data folder: an exclusive flock on the folder itself (so deleting a file
// in it admits no second copy) and on "<dir>/bunstack.lock" (which older versions look at), held
// for the whole run and released by the kernel when the process ends, however it ends (kill -9
// included), so a stale lock never locks a player out. Cost: two opens and two flocks.
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace engine {

// A data folder that cannot be used; what() is a sentence for the player.
class DataDirError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataDirLock {
 public:
  // Takes the lock, creating the folder and the lock file when needed. Throws DataDirError
  // ("Bunstack is already running with the data folder DIR" when another copy holds it).
  [[nodiscard]] static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& dataDir);

  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

 private:
  DataDirLock(int folderFd, int fileFd) : folderFd_(folderFd), fileFd_(fileFd) {}
  int folderFd_;
  int fileFd_;
};

// The lock file inside a data folder: "<dir>/bunstack.lock".
[[nodiscard]] std::filesystem::path LockFileIn(const std::filesystem::path& dataDir);

}  // namespace engine
