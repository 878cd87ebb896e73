// bunstack in a browser: the same run as the desktop program's (app::GameRun), but the browser
// calls each frame from its display refresh, and main() returns while the game goes on.
#include <emscripten.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/run.h"
#include "engine/core/clock.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_target.h"
#include "engine/runtime/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/screen/drawing.h"
#include "engine/settings/settings_store.h"

namespace {

app::GameRun* run = nullptr;  // lives as long as the page

EM_JS(void, TellPageTheGameEnded, (int status), {
  if (Module.onGameEnd) Module.onGameEnd(status);
});

// The page shows the end of a run (the bot's, or a failed start).
void Ended(int status) {
  std::cout.flush();
  std::cerr.flush();
  TellPageTheGameEnded(status);
}

void Step() {
  if (run->DueFrames()) return;
  emscripten_cancel_main_loop();
  Ended(run->Finish());
}

engine::Engine* Running() { return run != nullptr ? run->RunningEngine() : nullptr; }

}  // namespace

// What the page may ask the running game: for its status line and for the browser test, which
// drives the game only as a player does (touches and keys) and reads these to check it.
extern "C" {

// Logic frames run so far.
EMSCRIPTEN_KEEPALIVE double bunstack_logic_frames() {
  engine::Engine* engine = Running();
  return engine != nullptr ? static_cast<double>(engine->GetWorld().GetClock().FrameCount()) : 0.0;
}

// A whole number from the saved progress, or `fallback` when it holds none under `key`.
EMSCRIPTEN_KEEPALIVE int bunstack_saved_int(const char* key, int fallback) {
  engine::Engine* engine = Running();
  return engine != nullptr ? engine->Settings().GetInt(key, fallback) : fallback;
}

// The scene on screen ("" before the game runs).
EMSCRIPTEN_KEEPALIVE const char* bunstack_scene() {
  engine::Engine* engine = Running();
  return engine != nullptr ? engine->GetWorld().ActiveSceneName().c_str() : "";
}

// Bodies in the physics world (a dropped piece adds one).
EMSCRIPTEN_KEEPALIVE int bunstack_bodies() {
  engine::Engine* engine = Running();
  return engine != nullptr ? static_cast<int>(engine->Physics().BodyCount()) : 0;
}

// Where the object at `path` is drawn, as fractions of the canvas "x y"; "" when not shown.
EMSCRIPTEN_KEEPALIVE const char* bunstack_where(const char* path) {
  static std::string answer;
  answer.clear();
  engine::Engine* engine = Running();
  if (engine == nullptr) return "";
  engine::Node* node = engine->GetWorld().FindPath(path);
  if (node == nullptr || !node->ActiveInHierarchy()) return "";
  const auto point = engine->GetDrawing().ScreenPointOf(*node);
  if (!point) return "";
  const engine::RenderTarget& target = engine->Target();
  answer = std::to_string(point->x / static_cast<float>(target.Width())) + " " +
           std::to_string(point->y / static_cast<float>(target.Height()));
  return answer.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool headless = false;
  bool bot = false;
  for (const std::string& a : args) {
    if (a == "--console") {
      std::cerr << "bunstack: a browser has no console input; run the desktop program for --console\n";
      Ended(2);
      return 2;
    }
    headless = headless || a == "--headless";
    bot = bot || a == "--autoplay";
  }
  // The bot plays to its end before it returns, which a page cannot wait for in real time.
  if (bot && !headless) {
    args.insert(args.begin(), "--headless");
    std::cerr << "bunstack: the bot runs headless in a browser, as fast as it can\n";
  }
  run = new app::GameRun();
  if (const auto status = run->Start(args, "/game", std::cin, std::cout, std::cerr)) {
    Ended(*status);
    return *status;
  }
  // 0: at the browser's own rate (requestAnimationFrame); the engine runs the frames due.
  emscripten_set_main_loop(Step, 0, false);
  return 0;
}
