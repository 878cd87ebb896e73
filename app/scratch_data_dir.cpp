/*
 * Ties a uniquely named temporary folder to an object's lifetime, turning file errors into a null
 * result or a logged warning.
 */
#include "app/scratch_data_dir.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace app {

namespace fs = std::filesystem;

std::unique_ptr<ScratchDataDir> ScratchDataDir::Make(std::string& why) {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (ec) {
    why = "no temporary folder (" + ec.message() + ")";
    return nullptr;
  }
  // mkdtemp overwrites the six X's in place, so this buffer then holds the real path.
  std::string pattern = (temp / "bunstack-run.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    why = "cannot make a folder in " + temp.string() + " (" + std::strerror(errno) + ")";
    return nullptr;
  }
  // std::make_unique cannot reach the private constructor.
  return std::unique_ptr<ScratchDataDir>(new ScratchDataDir(pattern));
}

ScratchDataDir::~ScratchDataDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor, which
  // would terminate the program.
  fs::remove_all(path_, ec);
  if (ec) engine::Log::Warning("Could not remove this run's data folder " + path_.string() + ": " + ec.message());
}

}  // namespace app
