// The game in a window against a bare SDL2 program, measured in one run (needs a display: run
// it under Xvfb on a screen where the game's fitted window comes out 540x960, the bare loop's
// size: `xvfb-run -a -s "-screen 0 1280x1067x24" build/release/bench/window_bench build/release/bunstack`).
//
// Idle: the title left alone, against a bare loop that presents a frame texture of the same
// size at the same 60 frames a second (both with SDL_RENDER_VSYNC=0, so both pace themselves by
// sleeping). The figure is processor time per frame once started: a long run minus a short
// one, so start-up cancels out. First frame: wall time from starting the program to the end of
// a one-frame run, against the bare program opening the same kind of renderer and presenting
// once. Also the pacing of the long run (wall time and cores) and the peak memory of the
// windowed game beside the bare program's. One JSON line per figure, beside its floor.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/child_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kShortFrames = 120;  // the title has faded in by then
constexpr int kLongFrames = 600;
constexpr int kFirstFrameRuns = 9;
constexpr double kFloorIdleRatio = 1.2;
constexpr double kFloorFirstFrameRatio = 1.3;
// The game's logic steps 60 times a second of real time: 600 frames take 10 s at the least
// (2 % allowed for the clock's grain), and with vsync off a limiter sleeps, so under one core.
constexpr double kFloorWallShare = 0.98;
constexpr double kFloorCoresBelow = 1.0;

using Usage = bench::ChildRun;

// Runs `args` to the end with vsync off and no sound, its output thrown away.
Usage RunProgram(std::vector<std::string> args) {
  return bench::RunChild(std::move(args), {{"SDL_RENDER_VSYNC", "0"}, {"SDL_AUDIODRIVER", "dummy"}});
}

// The bare program: a window, the renderer the game tries first, a frame texture drawn once,
// and `frames` presents of it at 60 a second.
int BareLoop(int frames) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return 1;
  SDL_Renderer* renderer = nullptr;
  constexpr Uint32 kAttempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                                  SDL_RENDERER_SOFTWARE};
  for (Uint32 flags : kAttempts)
    if ((renderer = SDL_CreateRenderer(window, -1, flags)) != nullptr) break;
  if (renderer == nullptr) return 1;
  SDL_Texture* frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  SDL_SetRenderTarget(renderer, frame);
  SDL_SetRenderDrawColor(renderer, 190, 230, 250, 255);
  SDL_RenderClear(renderer);
  const auto period = std::chrono::duration<double>(1.0 / 60.0);
  auto due = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    std::this_thread::sleep_until(due);
    due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, frame, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_SetRenderTarget(renderer, frame);
  }
  SDL_DestroyTexture(frame);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) return BareLoop(std::atoi(argv[2]));
  if (argc < 2) {
    std::cerr << "usage: window_bench PATH/TO/bunstack   (under a display whose window fits 540x960,\n"
                 "       e.g. xvfb-run -a -s \"-screen 0 1280x1067x24\")\n";
    return 2;
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::cerr << "window_bench: no display; run it under xvfb-run -a\n";
    return 2;
  }
  const std::string game = fs::absolute(argv[1]).string();
  const std::string bare = fs::read_symlink("/proc/self/exe").string();
  const fs::path dataDir = fs::temp_directory_path() / ("bunstack-window-bench-" + std::to_string(::getpid()));
  auto gameRun = [&](int frames) {
    return RunProgram({game, "--frames", std::to_string(frames), "--data-dir", dataDir.string()});
  };
  auto bareRun = [&](int frames) { return RunProgram({bare, "--bare", std::to_string(frames)}); };

  int failures = 0;
  // Idle title: processor seconds per frame, start-up taken out.
  const Usage gameShort = gameRun(kShortFrames), gameLong = gameRun(kLongFrames);
  const Usage bareShort = bareRun(kShortFrames), bareLong = bareRun(kLongFrames);
  if (!gameShort.ok || !gameLong.ok || !bareShort.ok || !bareLong.ok) {
    std::cerr << "window_bench: a run failed (game " << gameShort.ok << gameLong.ok << ", bare " << bareShort.ok
              << bareLong.ok << ")\n";
    ++failures;
  } else {
    const double frames = kLongFrames - kShortFrames;
    const double gameMs = (gameLong.cpuSeconds - gameShort.cpuSeconds) / frames * 1e3;
    const double bareMs = (bareLong.cpuSeconds - bareShort.cpuSeconds) / frames * 1e3;
    std::cout << nlohmann::json{{"summary", "idle title in a window, 60 frames a second"},
                                {"game_cpu_ms_per_frame", gameMs},
                                {"bare_cpu_ms_per_frame", bareMs},
                                {"game_over_bare", gameMs / bareMs},
                                {"floor_game_over_bare_at_most", kFloorIdleRatio},
                                {"game_cpu_ms_per_frame_with_start_up", gameLong.cpuSeconds / kLongFrames * 1e3}}
                     .dump()
              << "\n";
    std::cout << nlohmann::json{{"summary", "pacing in a window, vsync off"},
                                {"frames", kLongFrames},
                                {"game_wall_s", gameLong.wallSeconds},
                                {"floor_wall_s_at_least", kLongFrames / 60.0 * kFloorWallShare},
                                {"game_cores", gameLong.cpuSeconds / gameLong.wallSeconds},
                                {"floor_cores_below", kFloorCoresBelow}}
                     .dump()
              << "\n";
    // No goal is set for the window; the bare loop shows what the display driver alone holds.
    std::cout << nlohmann::json{{"summary", "peak memory of the windowed title"},
                                {"game_peak_mb", gameLong.peakMb},
                                {"bare_peak_mb", bareLong.peakMb},
                                {"goal", "none for a window; the drawn score mode headless has 60 MB (sim_bench)"}}
                     .dump()
              << "\n";
  }

  // First frame: one-frame runs of each, in turn, the median of a few; the ratio of each pair
  // shows the spread (the machine's speed drifts between pairs less than between calls).
  std::vector<double> gameFirst, bareFirst, pairRatios;
  for (int i = 0; i < kFirstFrameRuns; ++i) {
    const Usage g = gameRun(1), b = bareRun(1);
    if (g.ok) gameFirst.push_back(g.wallSeconds);
    if (b.ok) bareFirst.push_back(b.wallSeconds);
    if (g.ok && b.ok && b.wallSeconds > 0.0) pairRatios.push_back(g.wallSeconds / b.wallSeconds);
  }
  if (pairRatios.empty()) {
    ++failures;
  } else {
    const double g = Median(gameFirst), b = Median(bareFirst);
    std::cout << nlohmann::json{{"summary", "start-up to the first frame in a window"},
                                {"game_ms", g * 1e3},
                                {"bare_ms", b * 1e3},
                                {"game_over_bare", g / b},
                                {"pairs_game_over_bare_median", Median(pairRatios)},
                                {"pairs_game_over_bare_min", *std::min_element(pairRatios.begin(), pairRatios.end())},
                                {"pairs_game_over_bare_max", *std::max_element(pairRatios.begin(), pairRatios.end())},
                                {"floor_game_over_bare_at_most", kFloorFirstFrameRatio}}
                     .dump()
              << "\n";
  }
  std::error_code ec;
  fs::remove_all(dataDir, ec);
  return failures == 0 ? 0 : 1;
}
