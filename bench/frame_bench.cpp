// Frame cost of the engine against a bare SDL2 + Box2D loop doing the same work: the same
// background, the same falling and resting burger pieces with the same bodies, a panel, two
// texts and a button, drawn headless at 540x960 into an offscreen surface. Both loops run in
// this process, alternately, and the medians are compared. Prints one JSON line.
//
// Same work means the same pixels: the bare loop rasterises each picture large enough for the
// size it is drawn at and stretches it to that size once (what the engine's texture cache
// does), draws every texture at its own size, and sets the texts at their own size and colour.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/game_data.h"
#include "engine/render/text_cache.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bare places its panel, texts and button in literal pixels of this size, so a change here means
// working those numbers out again.
constexpr int kWidth = 540, kHeight = 960;
constexpr int kPieces = 48;          // 4 piles of 12
constexpr double kGoalRatio = 1.25;  // the engine within a quarter of the bare loop
constexpr int kWarmup = 120, kMeasured = 600, kRounds = 3;
constexpr float kPpu = 96.0f;  // 960 px for 10 world units
// These serve as node names and as the .svg file names under Images/Ingredients, so the spellings
// must match the files. kHeightsPx runs in the same order, and Piece::kind indexes both.
const char* const kNames[] = {"Patty", "Cheese",      "Lettuce", "Tomato",  "Onion",      "Egg",
                              "Bacon", "Cucumberpng", "Ketchup", "Mustard", "Mayonnaise", "BBQ_Sauce"};
const int kHeightsPx[] = {90, 70, 60, 60, 50, 70, 50, 50, 40, 40, 50, 50};  // at 1080x1920

struct Piece {
  float x, y, w, h;  // world units
  int kind;
};

// The single source of starting places for both loops. Piece 7, for example, is in column 3, row
// 1: x = -2.1 + 4.2 = 2.1, y = -1.5 + 0.45 = -1.05. Its kind is 7, 50 px high, which is 50 / 192 =
// 0.26 units because 1920 px span 10 units.
std::vector<Piece> Layout() {
  std::vector<Piece> pieces;
  for (int i = 0; i < kPieces; ++i) {
    const int column = i % 4, row = i / 4;
    const float h = static_cast<float>(kHeightsPx[i % 12]) / 192.0f;
    pieces.push_back(
        {-2.1f + 1.4f * static_cast<float>(column), -1.5f + 0.45f * static_cast<float>(row), 1.3f, h, i % 12});
  }
  return pieces;
}

// Sorts its own copy, so the caller's order survives. An even count gives the upper of the two
// middle values (index 300 of 600). The list must not be empty.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// ---- the engine ---------------------------------------------------------------------------

nlohmann::json PieceNode(const Piece& p) {
  const std::string name = kNames[p.kind];
  // nlohmann makes a braced list an object when each element is a pair starting with a string, and
  // an array otherwise, so the brace depth here decides the shape. The collider factors 0.92, 0.8
  // and the 0.12 floor are full sizes; Bare repeats them halved.
  return {{"name", name},
          {"position", {p.x, p.y}},
          {"components",
           {{{"type", "RigidBody2D"}, {"gravityScale", 0.5}, {"freezeRotation", true}},
            {{"type", "BoxCollider2D"}, {"size", {p.w * 0.92f, std::max(p.h * 0.8f, 0.12f)}}}}},
          {"children",
           {{{"name", "Picture"},
             {"components",
              {{{"type", "SpriteRenderer"}, {"image", "Images/Ingredients/" + name}, {"size", {p.w, p.h}}}}}}}}};
}

nlohmann::json BenchScene() {
  using J = nlohmann::json;
  J nodes = J::array();
  nodes.push_back({{"name", "Main Camera"}, {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}});
  nodes.push_back({{"name", "Background"},
                   {"components",
                    {{{"type", "SpriteRenderer"},
                      {"image", "Images/Demo/Background"},
                      {"size", {5.625, 10}},
                      {"sortingLayer", "Background"}}}}});
  // Bare's ground is this same box: centre at y -2.1, with 5.6 x 0.24 written there as half
  // extents 2.8 and 0.12.
  nodes.push_back({{"name", "Counter"},
                   {"position", {0, -2.1}},
                   {"components", {{{"type", "BoxCollider2D"}, {"size", {5.6, 0.24}}}}}});
  J pile = {{"name", "Pile"}, {"children", J::array()}};
  for (const Piece& p : Layout()) pile["children"].push_back(PieceNode(p));
  nodes.push_back(pile);
  // The canvas is laid out at 1080x1920 and drawn at half that, which gives Bare's pixel numbers.
  // The 900x300 panel becomes 450x150 centred 190 / 2 = 95 px from the top, the label 90 lower
  // lands at 95 + 45 = 140, and the button 200 above the bottom lands at 960 - 100 = 860. Font
  // sizes 120 and 56 become 60 and 28.
  nodes.push_back(
      J::parse(R"({"name": "UI Canvas", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
    "children": [
      {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -190], "sizeDelta": [900, 300]},
        {"type": "Image", "sprite": "Images/Demo/Panel"}],
       "children": [
        {"name": "Title", "components": [{"type": "RectTransform", "sizeDelta": [900, 160]},
          {"type": "Text", "text": "Bunstack", "fontSize": 120, "bold": true, "color": "#3B2314"}]},
        {"name": "Label", "components": [{"type": "RectTransform", "anchoredPosition": [0, -90], "sizeDelta": [900, 80]},
          {"type": "Text", "text": "pieces: 48", "fontSize": 56, "color": "#6B3A1F"}]}]},
      {"name": "Button", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 200], "sizeDelta": [360, 140]},
        {"type": "Image", "sprite": "Images/Demo/ButtonDrop"}, {"type": "Button"}]}]})"));
  return {{"nodes", nodes}};
}

// Microseconds each of `frames` calls of runner.Frame() took (the engine or the bare loop).
template <class Runner>
std::vector<double> TimedFrames(Runner& runner, int frames) {
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    // Only Frame() lies between the two clock reads; storing the result comes after the second
    // one.
    const auto t0 = Clock::now();
    runner.Frame();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  return us;
}

// ---- the bare loop ------------------------------------------------------------------------

struct Bare {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> pieceTextures;
  SDL_Texture* background = nullptr;
  SDL_Texture* panel = nullptr;
  SDL_Texture* button = nullptr;
  SDL_Texture* title = nullptr;
  SDL_Texture* label = nullptr;
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<b2Body*> bodies;
  // Shares its index with pieceTextures and bodies: entry i of all three is the same piece, which
  // Frame() relies on.
  std::vector<Piece> pieces = Layout();
  double accumulator = 0;

  // The picture at exactly w x h: rasterised to cover both sides, then stretched to that shape.
  SDL_Texture* Svg(const fs::path& file, int w, int h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    // A first load at the picture's natural size, done only to learn its proportions.
    SDL_Surface* own = IMG_LoadSizedSVG_RW(rw, 0, 0);
    // The larger ratio makes the raster cover both sides. A 200x100 picture wanted at 125x45 has
    // ratios 0.625 and 0.45, so it is rasterised 125 wide and about 62 high, then squeezed to 45.
    const float scale = std::max(static_cast<float>(w) / static_cast<float>(own->w),
                                 static_cast<float>(h) / static_cast<float>(own->h));
    const bool wide = own->w >= own->h;
    // Taking off 0.001 before rounding up keeps float error from turning an exact 125 into 126.
    const int side = static_cast<int>(std::ceil(static_cast<float>(wide ? own->w : own->h) * scale - 0.001f));
    SDL_FreeSurface(own);
    // The first load left the stream at its end, so it has to be rewound before the same file is
    // parsed again.
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    // Only the longer side is given; the 0 lets SDL_image derive the other from the proportions.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, wide ? side : 0, wide ? 0 : side);
    SDL_RWclose(rw);
    if (s->w != w || s->h != h) {
      // SDL_SoftStretchLinear needs both surfaces in the same 32-bit format, hence the source's
      // format here.
      SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format);
      SDL_SoftStretchLinear(s, nullptr, stretched, nullptr);
      SDL_FreeSurface(s);
      s = stretched;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    return t;
  }
  SDL_Texture* Text(const char* text, int size, bool bold, SDL_Color colour) {
    TTF_Font* font =
        TTF_OpenFont((bold ? engine::TextCache::BoldFont() : engine::TextCache::DefaultFont()).c_str(), size);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, colour);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    TTF_CloseFont(font);
    return t;
  }
  explicit Bare(const fs::path& images) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    // Svg() and Text() create their textures on this renderer, so it must exist before the first
    // of those calls.
    renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    background = Svg(images / "Demo/Background.svg", kWidth, kHeight);
    panel = Svg(images / "Demo/Panel.svg", 450, 150);
    button = Svg(images / "Demo/ButtonDrop.svg", 180, 70);
    title = Text("Bunstack", 60, true, SDL_Color{0x3B, 0x23, 0x14, 255});
    label = Text("pieces: 48", 28, false, SDL_Color{0x6B, 0x3A, 0x1F, 255});
    for (const Piece& p : pieces) {
      const fs::path file = images / ("Ingredients/" + std::string(kNames[p.kind]) + ".svg");
      // The size is rounded to whole pixels: a width of 1.3 units is 124.8 px, so the texture is
      // 125 wide.
      pieceTextures.push_back(
          Svg(file, static_cast<int>(std::lround(p.w * kPpu)), static_cast<int>(std::lround(p.h * kPpu))));
    }
    b2BodyDef groundDef;
    groundDef.position.Set(0.0f, -2.1f);
    b2PolygonShape ground;
    ground.SetAsBox(2.8f, 0.12f);
    world.CreateBody(&groundDef)->CreateFixture(&ground, 0.0f);
    for (const Piece& p : pieces) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position.Set(p.x, p.y);
      def.gravityScale = 0.5f;
      def.fixedRotation = true;
      b2Body* body = world.CreateBody(&def);
      b2PolygonShape box;
      // SetAsBox takes half extents, so these are half of PieceNode's collider factors; change
      // both together or the two loops simulate different piles.
      box.SetAsBox(p.w * 0.46f, std::max(p.h * 0.4f, 0.06f));
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.density = 1.0f;
      fixture.friction = 0.4f;
      // Box2D clones the shape here, so the local `box` may go out of scope.
      body->CreateFixture(&fixture);
      bodies.push_back(body);
    }
  }
  // Textures go before the renderer that owns them, and the renderer before the surface it draws
  // into. The bodies belong to `world` and are freed with it.
  ~Bare() {
    for (SDL_Texture* t : pieceTextures) SDL_DestroyTexture(t);
    for (SDL_Texture* t : {background, panel, button, title, label}) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // Placed as a w x h rectangle centred on (cx, cy), copied at the texture's own size (which
  // is w x h to the nearest pixel).
  static void Draw(SDL_Renderer* r, SDL_Texture* t, float cx, float cy, float w, float h, float angle = 0) {
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    const SDL_FRect dst{cx - w / 2, cy - h / 2, static_cast<float>(tw), static_cast<float>(th)};
    SDL_RenderCopyExF(r, t, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
  }
  static void DrawOwnSize(SDL_Renderer* r, SDL_Texture* t, float cx, float cy) {
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    Draw(r, t, cx, cy, static_cast<float>(tw), static_cast<float>(th));
  }
  void Frame() {
    accumulator += 1.0 / 60.0;
    // Physics runs in fixed 0.02 s steps against a 60 fps clock, so six frames (0.1 s) make five
    // steps: none on the first frame, then one on each of the next five. The 1e-7 lets the sixth
    // frame step even if rounding leaves the sum just under 0.02.
    while (accumulator + 1e-7 >= 0.02) {
      world.Step(0.02f, 8, 3);
      accumulator -= 0.02;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    Draw(renderer, background, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      const b2Vec2 p = bodies[i]->GetPosition();
      // World y points up and screen y down, so y is subtracted: a piece at (-2.1, -1.5) is drawn
      // at (68.4, 624). The angle changes sign for the same reason, and 57.29578 turns radians
      // into degrees.
      Draw(renderer, pieceTextures[i], kWidth / 2.0f + p.x * kPpu, kHeight / 2.0f - p.y * kPpu, pieces[i].w * kPpu,
           pieces[i].h * kPpu, -bodies[i]->GetAngle() * 57.29578f);
    }
    Draw(renderer, panel, 270, 95, 450, 150);
    DrawOwnSize(renderer, title, 270, 95);
    DrawOwnSize(renderer, label, 270, 140);
    Draw(renderer, button, 270, 860, 180, 70);
    // Presenting flushes the draw calls SDL has queued, so their cost falls inside the timed
    // frame.
    SDL_RenderPresent(renderer);
  }
};

}  // namespace

int main(int, char** argv) {
  const fs::path programDir = fs::absolute(argv[0]).parent_path();
  // The process id keeps benches running at the same time out of each other's data folder.
  const fs::path data = fs::temp_directory_path() / ("bunstack-bench-" + std::to_string(::getpid()));
  engine::EngineConfig config;
  config.headless = true;
  config.data = bench::GameData(programDir);
  config.dataDir = data;
  engine::Engine e(config, nullptr);
  if (!e.GetWorld().LoadSceneFromJson("Bench", BenchScene(), "bench scene")) return 1;
  // Built after the engine because Bare opens fonts without initialising SDL_ttf itself. It loads
  // its pictures from the engine's own assets folder.
  Bare bare(e.AssetsFolder() / "Resources" / "Images");

  std::vector<double> engineMedians, bareMedians;
  TimedFrames(e, kWarmup);
  TimedFrames(bare, kWarmup);
  // Both loops advance by the same number of frames in each round, so their piles stay at the same
  // age. Alternating spreads slow spells of the machine over both, and the median of the three
  // round medians drops one disturbed round.
  for (int round = 0; round < kRounds; ++round) {
    engineMedians.push_back(Median(TimedFrames(e, kMeasured)));
    bareMedians.push_back(Median(TimedFrames(bare, kMeasured)));
  }
  const double eng = Median(engineMedians), raw = Median(bareMedians);
  std::printf(
      "{\"bench\":\"frame\",\"size\":\"%dx%d\",\"sprites\":%d,\"bodies\":%d,\"frames\":%d,"
      "\"engine_median_us\":%.1f,\"bare_median_us\":%.1f,\"ratio\":%.3f,\"goal_ratio_at_most\":%.2f}\n",
      kWidth, kHeight, kPieces + 6, kPieces + 1, kMeasured * kRounds, eng, raw, eng / raw, kGoalRatio);
  fs::remove_all(data);
  return 0;
}
