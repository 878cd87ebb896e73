#pragma once
// A data folder of its own for a run that is no player's game (headless, or the bot playing),
// so a test or a script never changes the player's progress: made fresh in the system's
// temporary folder and removed, with everything in it, when the run ends. Cost: one mkdtemp,
// and a remove_all at the end.
#include <filesystem>
#include <memory>
#include <string>

namespace app {

class ScratchDataDir {
 public:
  // A new empty folder; nothing, with the reason in `why`, when none can be made.
  [[nodiscard]] static std::unique_ptr<ScratchDataDir> Make(std::string& why);
  ~ScratchDataDir();
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  explicit ScratchDataDir(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace app
