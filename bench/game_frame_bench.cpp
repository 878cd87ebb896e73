// Drawn frame cost of the game scene in play, 540x960 headless, against a bare SDL2 + Box2D loop
// doing the same drawing and physics. Prints one JSON line.
//
// The engine plays stage 1-5 as a player would (the map, the panel, the ready-go cue, then one
// barrel key every few frames and the bun every few seconds, so a pile stands, guests wait and count
// down, orders and labels change). Every measured frame's drawing calls are recorded as the
// render target issues them; the bare loop then replays exactly those calls straight through
// SDL and steps a Box2D world holding as many bodies as the engine's had, so both loops produce
// the same pixels and the difference is what the engine itself costs: the scene tree, the
// components, the game's rules, sorting, layout and text.
#include <SDL2/SDL.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/game_types.h"
#include "bench/game_data.h"
#include "bench/seeded_progress.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_target.h"
#include "engine/runtime/engine.h"
#include "engine/screen/drawing.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kMeasured = 600;  // 10 s of play
constexpr int kRounds = 3;
constexpr int kStage = 5;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Presses for frame i of the measured run: a barrel key every 10 frames, the bun every 150, so
// four of the stage's five guests are served in the measured 10 s and the stage is still on.
int KeyFor(int frame) {
  if (frame % 150 == 149) return engine::keys::kSpace;
  if (frame % 10 == 0) return '1' + (frame / 10) % 4;
  return -1;
}

struct Recorded {
  std::vector<std::vector<engine::DrawCall>> frames;
  std::size_t maxBodies = 0;
  std::vector<double> engineMicros;
  std::vector<double> bareMicros;
};

// The bare loop: a Box2D world with as many bodies as the engine's most (ground plus stacked
// boxes with fixed rotation, stepped like the engine: 0.02 s steps against a 60 fps clock), and
// the recorded calls replayed straight into SDL on the same renderer and textures.
void RunBare(SDL_Renderer* renderer, Recorded& r) {
  b2World world(b2Vec2(0.0f, -9.81f));
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape groundBox;
  groundBox.SetAsBox(3.0f, 0.2f, b2Vec2(0.0f, -3.0f), 0.0f);
  ground->CreateFixture(&groundBox, 0.0f);
  for (std::size_t i = 1; i < r.maxBodies; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.fixedRotation = true;
    const std::size_t column = i % 5, row = i / 5;
    def.position.Set(-1.0f + 0.5f * static_cast<float>(column), -2.5f + 0.3f * static_cast<float>(row));
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.6f, 0.08f);
    body->CreateFixture(&box, 1.0f);
  }
  double accumulator = 0.0;
  for (const auto& frame : r.frames) {
    const auto t0 = Clock::now();
    accumulator += 1.0 / 60.0;
    while (accumulator >= 0.02) {
      world.Step(0.02f, 8, 3);
      accumulator -= 0.02;
    }
    for (const engine::DrawCall& c : frame) engine::IssueDrawCall(renderer, c);
    SDL_RenderFlush(renderer);
    r.bareMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
}

// Plays the stage on a fresh engine, timing (and recording) every measured frame, then runs
// the bare loop on the same renderer while the engine's textures are still alive.
Recorded Run(const fs::path& programDir, const fs::path& dataDir) {
  bench::SeedClearedStages(dataDir, kStage - 1, 0);
  engine::EngineConfig config;
  config.headless = true;
  config.data = bench::GameData(programDir);
  config.dataDir = dataDir;
  engine::Engine e(config, app::RegisterProgramTypes);
  std::string error;
  if (!e.GetWorld().LoadSceneNow(app::FirstSceneName(), &error)) {
    std::fprintf(stderr, "game_frame_bench: %s\n", error.c_str());
    std::exit(1);
  }
  const std::string n = std::to_string(kStage);
  std::istringstream script(
      "frames 30\n"
      "tap TitleCanvas/StartButton\nframes 240\n"
      "tap StageCanvas/Scroll View/List/StageMap_0/Normal/StageN" +
      n +
      "/ButtonClear\nframes 60\n"
      "tap Option Canvas/StageOption/Normal/Panel_" +
      n + "/OpenButton\nframes 420\n");
  std::ostringstream answers;
  app::Console console(e);
  console.Run(script, answers);
  if (answers.str().find("error") != std::string::npos || e.GetWorld().ActiveSceneName() != "GameScene") {
    std::fprintf(stderr, "game_frame_bench: could not start stage 1-%d:\n%s", kStage, answers.str().c_str());
    std::exit(1);
  }

  Recorded r;
  engine::RenderTarget* target = e.GetDrawing().Target();
  r.frames.resize(kMeasured);
  for (int i = 0; i < kMeasured; ++i) {
    if (const int key = KeyFor(i); key >= 0) e.GetInput().KeyDown(key);
    auto& calls = r.frames[static_cast<std::size_t>(i)];
    calls.reserve(512);
    target->RecordCalls(&calls);
    const auto t0 = Clock::now();
    e.Frame();
    r.engineMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    target->RecordCalls(nullptr);
    r.maxBodies = std::max(r.maxBodies, e.Physics().BodyCount());
  }
  RunBare(target->Sdl(), r);
  return r;
}

}  // namespace

int main(int, char** argv) {
  const fs::path programDir = fs::absolute(argv[0]).parent_path();
  const fs::path root = fs::temp_directory_path() / ("bunstack-game-frame-bench-" + std::to_string(::getpid()));
  std::vector<double> engineMedians, bareMedians;
  std::size_t calls = 0, bodies = 0;
  for (int round = 0; round < kRounds; ++round) {
    Recorded r = Run(programDir, root / std::to_string(round));
    engineMedians.push_back(Median(r.engineMicros));
    bareMedians.push_back(Median(r.bareMicros));
    calls = 0;
    for (const auto& f : r.frames) calls += f.size();
    bodies = r.maxBodies;
  }
  const double engineUs = Median(engineMedians), bareUs = Median(bareMedians);
  std::printf("%s\n", nlohmann::json{{"bench", "game_frame"},
                                     {"stage", "1-" + std::to_string(kStage)},
                                     {"frames", kMeasured},
                                     {"draw_calls_per_frame", calls / kMeasured},
                                     {"bodies", bodies},
                                     {"engine_us", engineUs},
                                     {"bare_us", bareUs},
                                     {"ratio", engineUs / bareUs},
                                     {"goal_ratio", 1.25}}
                          .dump()
                          .c_str());
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
