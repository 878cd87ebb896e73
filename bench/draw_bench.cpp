// Cost of drawing a frame of sprites through the engine (scene graph, sorting, camera maths,
// texture lookups) against a bare SDL loop drawing the same textures at the same places, on the
// offscreen software target. The goal is a ratio under 1.25. Prints one JSON line per case.
#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/draw/draw_types.h"
#include "engine/render/render_target.h"
#include "engine/render/sdl_context.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/resources/resources.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/screen/drawing.h"
#include "engine/ui/ui_types.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kWarmUp = 120;
constexpr int kFrames = 600;
constexpr double kGoalRatio = 1.25;  // the engine within a quarter of the bare loop
constexpr float kSize = 0.6f;        // world units: 57.6 px at 96 px per unit
const char* const kColours[] = {"#E8A84C", "#6B3A1F", "#6BBF3A", "#FFC93C"};

struct Placement {
  float x, y, angle;
};

// Where sprite i is on frame f, in world units and degrees: the same for both loops.
Placement Place(int i, int frame) {
  const float t = static_cast<float>(frame) * 0.016f;
  return {-2.5f + static_cast<float>(i % 20) * 0.26f,
          -4.5f + static_cast<float>((i / 20) % 16) * 0.6f + 0.1f * std::sin(t + i),
          static_cast<float>(i * 7) + t * 40.0f};
}

// Moves every sprite each frame, as a game's pieces would move.
class Mover : public engine::Component {
 public:
  void OnFrame() override {
    ++frame;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const Placement p = Place(static_cast<int>(i), frame);
      nodes[i]->SetLocalPosition({p.x, p.y});
      nodes[i]->SetLocalRotation(p.angle);
    }
  }
  std::vector<engine::Node*> nodes;
  int frame = 0;
};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void RunCase(int count, const fs::path& root) {
  engine::SdlContext sdl(engine::SdlContext::Video::Off);
  auto target = engine::RenderTarget::CreateOffscreen(kWidth, kHeight);
  engine::TextureCache textures(*target);
  engine::TextCache texts(*target);
  engine::Resources resources({root});
  engine::TypeRegistry registry;
  engine::RegisterDrawTypes(registry);
  engine::RegisterUiTypes(registry);
  registry.Register<Mover>("Mover");

  double engineMs = 0.0;
  {
    auto world = std::make_unique<engine::World>(registry);
    engine::Drawing drawing(*world, target.get(), &textures, &texts, &resources);
    world->GetServices().resources = &resources;
    world->GetServices().drawing = &drawing;
    world->AddSystem(&drawing);
    Json nodes = Json::array(
        {Json{{"name", "Main Camera"}, {"components", {Json{{"type", "Camera"}, {"background", "#8FD3F4"}}}}}});
    for (int i = 0; i < count; ++i)
      nodes.push_back(Json{{"name", "S" + std::to_string(i)},
                           {"components",
                            {Json{{"type", "SpriteRenderer"},
                                  {"image", "Bench/P" + std::to_string(i % 4)},
                                  {"size", {kSize, kSize}},
                                  {"orderInLayer", i % 3}}}}});
    nodes.push_back(Json{{"name", "Mover"}, {"components", {Json{{"type", "Mover"}}}}});
    if (!world->LoadSceneFromJson("Bench", Json{{"nodes", nodes}}, "bench")) return;
    auto* mover = world->Find("Mover")->GetComponent<Mover>();
    for (int i = 0; i < count; ++i) mover->nodes.push_back(world->Find("S" + std::to_string(i)));
    for (int f = 0; f < kWarmUp; ++f) world->RunFrame(1.0 / 60.0);
    const auto start = Clock::now();
    for (int f = 0; f < kFrames; ++f) world->RunFrame(1.0 / 60.0);
    engineMs = Milliseconds(Clock::now() - start) / kFrames;
    world.reset();
  }

  // The same pictures at the same places, straight into SDL.
  constexpr int kPictures = 4;
  std::vector<SDL_Texture*> sdlTextures;
  sdlTextures.reserve(kPictures);
  for (int p = 0; p < kPictures; ++p)
    sdlTextures.push_back(textures.Get(root / ("Bench/P" + std::to_string(p) + ".svg"), 64, 64).Sdl());
  SDL_Renderer* renderer = target->Sdl();
  const float ppu = kHeight / 10.0f;
  const float side = kSize * ppu;
  const auto bareFrame = [&](int frame) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 0x8F, 0xD3, 0xF4, 255);
    SDL_RenderFillRect(renderer, nullptr);
    // The engine sorts by order in layer; draw in the same order.
    for (int order = 0; order < 3; ++order)
      for (int i = order; i < count; i += 3) {
        const Placement p = Place(i, frame);
        const SDL_FRect dst{kWidth * 0.5f + p.x * ppu - side * 0.5f, kHeight * 0.5f - p.y * ppu - side * 0.5f, side,
                            side};
        SDL_RenderCopyExF(renderer, sdlTextures[static_cast<std::size_t>(i % 4)], nullptr, &dst, -p.angle, nullptr,
                          SDL_FLIP_NONE);
      }
    SDL_RenderPresent(renderer);
  };
  for (int f = 0; f < kWarmUp; ++f) bareFrame(f);
  const auto start = Clock::now();
  for (int f = 0; f < kFrames; ++f) bareFrame(kWarmUp + f);
  const double bareMs = Milliseconds(Clock::now() - start) / kFrames;

  std::printf(
      "{\"case\": \"sprites\", \"count\": %d, \"engine_ms\": %.3f, \"bare_sdl_ms\": %.3f, \"ratio\": %.3f, "
      "\"goal_ratio_at_most\": %.2f}\n",
      count, engineMs, bareMs, engineMs / bareMs, kGoalRatio);
}

}  // namespace

// A failed bench ends with the exception's message.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main() {
  const fs::path root = fs::temp_directory_path() / "bunstack_draw_bench";
  fs::create_directories(root / "Bench");
  for (int p = 0; p < 4; ++p)
    std::ofstream(root / "Bench" / ("P" + std::to_string(p) + ".svg"))
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60"><rect x="3" y="3" width="54" height="54" rx="10" fill=")"
        << kColours[p] << R"(" stroke="#3B2314" stroke-width="3"/></svg>)";
  for (int count : {100, 300, 1000}) RunCase(count, root);
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return 0;
}
