// Fullscreen in a real window on a virtual X display (Xvfb) that runs no window manager: F11
// after a resize covers the whole output with the game letterboxed in its middle, and F11 again
// brings the window back at its size with the letterbox fitted to it. Skipped without Xvfb.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/leak_checks.h"
#if BUNSTACK_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

#include "app/game_types.h"
#include "engine/draw/camera.h"
#include "engine/render/render_target.h"
#include "engine/render/window_placement.h"
#include "engine/resources/data_folder.h"
#include "engine/runtime/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOutputWidth = 1280;
constexpr int kOutputHeight = 1024;
constexpr float kGameShape = 9.0f / 16.0f;

class FullscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path xvfb = "/usr/bin/Xvfb";
    if (!fs::exists(xvfb)) GTEST_SKIP() << "no Xvfb (apt-get install xvfb xauth xfonts-base)";
    // A display number no one else uses.
    int number = 300 + static_cast<int>(::getpid() % 600);
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) ++number;
    display = ":" + std::to_string(number);
    const std::string screen = std::to_string(kOutputWidth) + "x" + std::to_string(kOutputHeight) + "x24";
    std::string args[] = {xvfb.string(), display, "-screen", "0", screen, "-nolisten", "tcp"};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                    args[4].data(), args[5].data(), args[6].data(), nullptr};
    ASSERT_EQ(::posix_spawn(&server, argv[0], nullptr, nullptr, argv, environ), 0);
    const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(socket)) << "Xvfb did not start on " << display;
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = fs::temp_directory_path() / ("bunstack-fullscreen-" + std::to_string(::getpid()));
    fs::remove_all(dir);
#if BUNSTACK_LEAK_CHECKS
    // The X11 libraries SDL loads for a real display, and unloads at its end, keep memory the
    // leak check then cannot name or see reached; what this test's thread allocates is left out
    // of it (ASan's and UBSan's checks still run). The game's own leaks show in every other test.
    __lsan_disable();
    leakChecksPaused = true;
#endif
    engine::EngineConfig config;
    config.headless = false;
    const engine::DataSearch data =
        engine::FindDataFolder(std::nullopt, fs::path(BUNSTACK_BINARY).parent_path(), "bunstack");
    ASSERT_TRUE(data.found);
    config.data = *data.found;
    config.dataDir = dir;
    program = std::make_unique<engine::Engine>(config, app::RegisterProgramTypes);
    std::string error;
    ASSERT_TRUE(program->GetWorld().LoadSceneNow(app::FirstSceneName(), &error)) << error;
  }
  void TearDown() override {
    program.reset();
#if BUNSTACK_LEAK_CHECKS
    if (leakChecksPaused) __lsan_enable();
#endif
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (server > 0) {
      ::kill(server, SIGTERM);
      ::waitpid(server, nullptr, 0);
    }
    fs::remove_all(dir);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(program->Frame());
  }
  // The game's drawn area: the main camera's viewport, in output pixels.
  engine::RectF Drawn() {
    const engine::Node* camera = program->GetWorld().Find("Main Camera");
    return camera->GetComponent<engine::Camera>()->Mapping().viewport;
  }
  // The drawn area is the widest 9:16 rectangle the output holds, centred in it.
  void ExpectLetterboxed(int width, int height) {
    const engine::RenderTarget& target = program->Target();
    ASSERT_EQ(target.Width(), width);
    ASSERT_EQ(target.Height(), height);
    const float h = std::fmin(static_cast<float>(height), static_cast<float>(width) / kGameShape);
    const float w = h * kGameShape;
    const engine::RectF drawn = Drawn();
    EXPECT_NEAR(drawn.w, w, 1.5f);
    EXPECT_NEAR(drawn.h, h, 1.5f);
    EXPECT_NEAR(drawn.x, (static_cast<float>(width) - w) / 2.0f, 1.5f);
    EXPECT_NEAR(drawn.y, (static_cast<float>(height) - h) / 2.0f, 1.5f);
  }

  std::string display;
  pid_t server = 0;
  bool leakChecksPaused = false;
  fs::path dir;
  std::unique_ptr<engine::Engine> program;
};

TEST_F(FullscreenTest, ToggledAfterAResizeItFillsTheOutputAndComesBack) {
  engine::RenderTarget& target = program->Target();
  Frames(3);
  // The player makes the window short and wide: a pillarboxed game.
  engine::PlaceWindow(target, {100, 80, 500, 400});
  Frames(5);
  ExpectLetterboxed(500, 400);

  program->ToggleFullscreen();
  EXPECT_TRUE(target.IsFullscreen());
  Frames(5);
  ExpectLetterboxed(kOutputWidth, kOutputHeight);

  program->ToggleFullscreen();
  EXPECT_FALSE(target.IsFullscreen());
  Frames(5);
  ExpectLetterboxed(500, 400);
  // And once more, from the size it came back at.
  program->ToggleFullscreen();
  Frames(5);
  ExpectLetterboxed(kOutputWidth, kOutputHeight);
}

}  // namespace
