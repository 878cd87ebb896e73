// The autoplay bot as it runs in a window: on the real clock, paced for someone watching, with
// the window's own event queue live. SDL's dummy video driver stands in for a display, and a
// mouse wandering over the window (as one resting there when the window opens, or moved by
// whoever watches) is fed through SDL's event queue, where the window's own events arrive.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/stage_target.h"
#include "app/game_types.h"
#include "engine/runtime/engine.h"
#include "engine/scene/world.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class AutoplayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    dir = fs::temp_directory_path() / ("bunstack-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::EngineConfig config;
    config.headless = false;  // a window, the real clock
    const engine::DataSearch data =
        engine::FindDataFolder(std::nullopt, fs::path(BUNSTACK_BINARY).parent_path(), "bunstack");
    ASSERT_TRUE(data.found) << "the build tree's data beside the program";
    config.data = *data.found;
    config.dataDir = dir;
    program = std::make_unique<engine::Engine>(config, app::RegisterProgramTypes);
    std::string error;
    ASSERT_TRUE(program->GetWorld().LoadSceneNow(app::FirstSceneName(), &error)) << error;
  }
  void TearDown() override {
    program.reset();
    fs::remove_all(dir);
  }

  fs::path dir;
  std::unique_ptr<engine::Engine> program;
};

// The mouse lies over the middle of the window from the start and keeps wandering there; the
// bot's presses must land where the bot aims them all the same.
TEST_F(AutoplayWindowTest, TheBotClearsTheFirstStageOnTheRealClock) {
  std::jthread mouse([](const std::stop_token& stop) {
    for (int i = 0; !stop.stop_requested(); ++i) {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.x = 200 + (i * 37) % 140;
      e.motion.y = 420 + (i * 53) % 120;
      SDL_PushEvent(&e);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });

  app::AutoplayConfig bot;
  bot.stages.push_back(*app::ParseStageTarget("1-1"));
  bot.paced = true;  // as in a window
  app::Autoplay player(*program, bot);
  std::ostringstream out;
  const bool played = player.Run(out);
  mouse.request_stop();
  ASSERT_TRUE(played) << player.Error();
  const Json line = Json::parse(out.str());
  EXPECT_EQ(line["stage"], "1-1");
  EXPECT_EQ(line["cleared"], true) << line.dump();
}

// The window's close button is not the back key: it ends the run at once.
TEST_F(AutoplayWindowTest, TheCloseButtonQuitsAtOnce) {
  ASSERT_TRUE(program->Frame());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(program->Frame());
}

}  // namespace
