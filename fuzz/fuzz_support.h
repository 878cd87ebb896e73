#pragma once
// What the fuzzers share: a private scratch folder per process, quiet logs, and a headless
// game of the real program types on a small offscreen target.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_types.h"
#include "engine/core/log.h"
#include "engine/resources/data_folder.h"
#include "engine/runtime/engine.h"

namespace fuzz_support {

// Stops the fuzzer with a message: libFuzzer records the input that got here as a crash.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

inline void Quiet() {
  engine::Log::SetEchoToStderr(false);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
}

// A folder of this process's own under the temporary folder, made empty on first use.
inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    // Memory-backed when the machine has it: the store syncs every write, and a disk would
    // make each run wait for it.
    std::error_code ec;
    const bool shm = std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", ec) &&
                     ::access("/dev/shm", W_OK) == 0;
    const std::filesystem::path base = shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    const std::filesystem::path d = base / ("bunstack-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
  }();
  // Gone again when the fuzzer ends (a memory-backed folder would otherwise hold memory).
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code ignored;
                                      std::filesystem::remove_all(Scratch(), ignored);
                                    }) == 0;
  (void)removedAtExit;
  return dir;
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game without a window or sound, drawing into a small offscreen picture, saving its
// progress in `dataDir`.
inline std::unique_ptr<engine::Engine> HeadlessGame(const std::filesystem::path& dataDir, std::uint64_t seed = 1) {
  const engine::DataSearch data = engine::FindDataFolder(std::nullopt, BUNSTACK_BUILD_DIR, "bunstack");
  if (!data.found) Fail("no game data beside " + std::string(BUNSTACK_BUILD_DIR));
  engine::EngineConfig config;
  config.data = *data.found;
  config.headless = true;
  config.width = 90;
  config.height = 160;
  config.dataDir = dataDir;
  config.seed = seed;
  return std::make_unique<engine::Engine>(config, app::RegisterProgramTypes);
}

}  // namespace fuzz_support
