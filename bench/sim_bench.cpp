// Simulation speed and peak memory of whole stages, each figure printed beside its floor.
//
//   sim_bench PATH/TO/bunstack [--runs N] [--drawn-seeds N]
//   sim_bench --seed-only DIR     (writes the seeded progress into DIR and stops, for a look by hand)
//
// In process: the score mode played by the autoplay bot with drawing off, the processor time of
// every frame read as it goes, so the figure covers the stage's own frames and its first and
// last quarters show whether a frame gets dearer as the run goes on. A second run times the
// game's physics step and keeps a copy of the Box2D world at its busiest (most live bodies);
// a bare Box2D world built from that copy is the floor the game's step is held against.
//
// As separate processes: the real program plays a stage headless, and this bench reads the
// frames it reports and the processor time and peak resident memory the operating system
// accounted to it (start-up, title and map included).
//
// Each case starts from a data folder seeded so the stage is open (the first collection cleared
// with three stars, the second up to the stage before), then runs
//   bunstack --headless [--no-draw] --autoplay --stage S --data-dir DIR
// Cases: stage 2-12 and the score mode with drawing off (simulation speed), N runs each, and the
// score mode drawn at 540x960 once for each of seeds 1 to 10 (what a headless run with pictures
// costs in memory; the bot's choices move the peak, so the worst seed is the figure). Prints one
// JSON line per case and run, each figure beside its floor or goal.
#include <box2d/box2d.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/game_types.h"
#include "bench/game_data.h"
#include "bench/seeded_progress.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "engine/scene/world.h"

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* stage;
  bool draw;
};

// Simulation speed: each run the same (one fixed seed).
constexpr Case kSpeedCases[] = {{"2-12", false}, {"score", false}};
constexpr int kSpeedSeed = 1;
// Memory: the score mode drawn, once for each seed, since the bot's choices move the peak.
constexpr Case kDrawnCase{"score", true};
constexpr int kDefaultDrawnSeeds = 10;
constexpr int kDrawnSideBySide = 5;  // processes at once; peak memory is each one's own

// Everything before stage 2-12 cleared with three stars: 15 * 3 + 11 * 3 = 78 stars, enough
// for the second collection (28) and the score page (50).
void SeedProgress(const fs::path& dataDir) { bench::SeedClearedStages(dataDir, 15, 11); }

struct Outcome {
  bool ok = false;
  long long frames = 0;
  double cpuSeconds = 0;
  double wallSeconds = 0;
  long peakKb = 0;
  std::string line;
};

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// A case's process, started and not yet waited for.
struct Running {
  pid_t child = -1;
  int output = -1;  // read end of its standard output
  timespec start{};
};

Running StartCase(const std::string& program, const Case& c, const fs::path& dataDir, int seed) {
  Running r;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return r;
  std::vector<std::string> args = {program, "--headless", "--autoplay",    "--stage",
                                   c.stage, "--data-dir", dataDir.string()};
  if (!c.draw) args.insert(args.begin() + 2, "--no-draw");
  args.insert(args.end(), {"--seed", std::to_string(seed)});
  ::clock_gettime(CLOCK_MONOTONIC, &r.start);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::perror("exec");
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  r.child = child;
  r.output = pipeFds[0];
  return r;
}

// Reads the process's report to its end and what the operating system accounted to it.
Outcome FinishCase(const Running& r) {
  Outcome o;
  if (r.child < 0) return o;
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(r.output, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  ::close(r.output);
  int status = 0;
  rusage usage{};
  ::wait4(r.child, &status, 0, &usage);
  timespec end{};
  ::clock_gettime(CLOCK_MONOTONIC, &end);
  o.wallSeconds =
      static_cast<double>(end.tv_sec - r.start.tv_sec) + static_cast<double>(end.tv_nsec - r.start.tv_nsec) / 1e9;
  o.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  o.peakKb = usage.ru_maxrss;
  while (!out.empty() && out.back() == '\n') out.pop_back();
  o.line = out.substr(out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1);
  const nlohmann::json report = nlohmann::json::parse(o.line, nullptr, false);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report.is_object() || !report.contains("frames")) return o;
  o.frames = report["frames"].get<long long>();
  o.ok = true;
  return o;
}

Outcome RunCase(const std::string& program, const Case& c, const fs::path& dataDir) {
  return FinishCase(StartCase(program, c, dataDir, kSpeedSeed));
}

// --- in process ----------------------------------------------------------------------------

constexpr long long kFloorFramesPerCpuSecond = 50000;
constexpr long long kGoalFramesPerCpuSecond = 100000;
// A whole process of the score mode is held to the in-process floor and goal; other stages, far
// shorter, spend a larger share on start-up, the title and the map, and keep the older floor.
constexpr long long kFloorOtherStageProcessFramesPerCpuSecond = 20000;
constexpr double kGoalQuarterGrowth = 0.10;    // last quarter's frame cost within 10 % of the first
constexpr double kGoalPhysicsOverFloor = 1.5;  // game physics step against the bare Box2D world
constexpr int kPhysicsWindowSteps = 60;        // steps compared from the busiest moment on
constexpr double kGoalDrawnPeakMb = 60.0;

double CpuSeconds(clockid_t which) {
  timespec t{};
  ::clock_gettime(which, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One Box2D body as it stood, enough to build it again in another world.
struct BodyCopy {
  b2BodyDef def;
  std::vector<b2FixtureDef> fixtures;
  std::vector<std::unique_ptr<b2Shape>> shapes;
  b2MassData mass{};
};

std::vector<BodyCopy> CopyBodies(b2World& world) {
  std::vector<BodyCopy> copies;
  for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
    BodyCopy& c = copies.emplace_back();
    c.def.type = b->GetType();
    c.def.position = b->GetPosition();
    c.def.angle = b->GetAngle();
    c.def.linearVelocity = b->GetLinearVelocity();
    c.def.angularVelocity = b->GetAngularVelocity();
    c.def.linearDamping = b->GetLinearDamping();
    c.def.angularDamping = b->GetAngularDamping();
    c.def.awake = b->IsAwake();
    c.def.enabled = b->IsEnabled();
    c.def.fixedRotation = b->IsFixedRotation();
    c.def.bullet = b->IsBullet();
    c.def.gravityScale = b->GetGravityScale();
    b->GetMassData(&c.mass);
    for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
      // The game makes circles and boxes only.
      if (f->GetShape()->GetType() == b2Shape::e_circle)
        c.shapes.push_back(std::make_unique<b2CircleShape>(*static_cast<const b2CircleShape*>(f->GetShape())));
      else
        c.shapes.push_back(std::make_unique<b2PolygonShape>(*static_cast<const b2PolygonShape*>(f->GetShape())));
      b2FixtureDef fd;
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.density = f->GetDensity();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      c.fixtures.push_back(fd);
    }
  }
  return copies;
}

// The floor: a bare Box2D world with exactly these bodies, stepped as the game steps it.
// Returns processor seconds per step (the best of a few rounds).
double BareStepSeconds(const std::vector<BodyCopy>& bodies, b2Vec2 gravity, int steps) {
  double best = 1e9;
  for (int round = 0; round < 5; ++round) {
    b2World world(gravity);
    for (const BodyCopy& c : bodies) {
      b2Body* body = world.CreateBody(&c.def);
      for (std::size_t i = 0; i < c.fixtures.size(); ++i) {
        b2FixtureDef fd = c.fixtures[i];
        fd.shape = c.shapes[i].get();
        body->CreateFixture(&fd);
      }
      if (c.def.type == b2_dynamicBody) body->SetMassData(&c.mass);
    }
    const double start = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < steps; ++i)
      world.Step(engine::Clock::kFixedStep, engine::PhysicsWorld::kVelocityIterations,
                 engine::PhysicsWorld::kPositionIterations);
    best = std::min(best, (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start) / steps);
  }
  return best;
}

// Stands in for the game's physics system: times each step and copies the world at its busiest.
class PhysicsProbe final : public engine::WorldSystem {
 public:
  explicit PhysicsProbe(engine::PhysicsWorld& physics) : physics_(physics) {}
  void PhysicsStep(float seconds) override {
    const double start = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    physics_.PhysicsStep(seconds);
    stepSeconds.push_back(CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start);
    const std::size_t bodies = physics_.BodyCount();
    if (bodies >= busiestBodies) {
      // The latest moment at the most bodies, so a full window of steps follows it.
      if (bodies > busiestBodies || stepSeconds.size() - busiestStep > kPhysicsWindowSteps) {
        busiest = CopyBodies(physics_.Box2D());
        busiestStep = stepSeconds.size();
      }
      busiestBodies = bodies;
    }
  }
  std::vector<double> stepSeconds;
  std::size_t busiestBodies = 0;
  std::size_t busiestStep = 0;  // steps taken up to the copy
  std::vector<BodyCopy> busiest;

 private:
  engine::PhysicsWorld& physics_;
};

struct InProcessRun {
  bool ok = false;
  std::string error;
  std::string line;
  std::vector<double> stageFrameCpu;  // processor seconds of each frame in the game scene
};

// Plays the score mode through the bot in this process, drawing off.
InProcessRun PlayScoreInProcess(const fs::path& benchDir, const fs::path& dataDir, PhysicsProbe** probeOut,
                                std::unique_ptr<PhysicsProbe>& probeHolder) {
  InProcessRun run;
  engine::EngineConfig config;
  config.headless = true;
  config.draws = false;
  config.data = bench::GameData(benchDir);
  config.dataDir = dataDir;
  engine::Engine engine(config, app::RegisterProgramTypes);
  engine::World& world = engine.GetWorld();
  world.SetDrawingEnabled(false);
  if (probeOut != nullptr) {
    probeHolder = std::make_unique<PhysicsProbe>(engine.Physics());
    world.RemoveSystem(&engine.Physics());
    world.AddSystem(probeHolder.get());
    *probeOut = probeHolder.get();
  }
  std::string error;
  if (!world.LoadSceneNow(app::FirstSceneName(), &error)) {
    run.error = error;
    return run;
  }
  app::AutoplayConfig bot;
  bot.stages.push_back(*app::ParseStageTarget("score"));
  double last = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  bot.afterFrame = [&] {
    const double now = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    if (world.ActiveSceneName() == "GameScene") run.stageFrameCpu.push_back(now - last);
    last = now;
  };
  app::Autoplay player(engine, std::move(bot));
  std::ostringstream out;
  run.ok = player.Run(out);
  run.error = player.Error();
  run.line = out.str();
  if (probeOut != nullptr) world.RemoveSystem(probeHolder.get());
  return run;
}

double Sum(const std::vector<double>& v, std::size_t from, std::size_t to) {
  double total = 0.0;
  for (std::size_t i = from; i < to && i < v.size(); ++i) total += v[i];
  return total;
}

// Prints the in-process figures; false when a run failed.
bool ReportInProcess(const fs::path& benchDir, const fs::path& root, int runs) {
  std::vector<double> rates, growth;
  nlohmann::json last;
  for (int r = 0; r < runs; ++r) {
    const fs::path dataDir = root / ("score-in-process-" + std::to_string(r));
    SeedProgress(dataDir);
    std::unique_ptr<PhysicsProbe> none;
    const InProcessRun run = PlayScoreInProcess(benchDir, dataDir, nullptr, none);
    if (!run.ok || run.stageFrameCpu.size() < 8) {
      std::cerr << "sim_bench: the score mode in process did not finish: " << run.error << "\n";
      return false;
    }
    // The first frame in the game scene is the one that loaded it: a one-off cost, counted in the
    // overall rate but left out of the quarters, which compare frames of play for growth.
    const std::vector<double>& f = run.stageFrameCpu;
    const std::size_t n = f.size(), q = (n - 1) / 4;
    const double total = Sum(f, 0, n), first = Sum(f, 1, 1 + q), lastQ = Sum(f, n - q, n);
    const double rate = static_cast<double>(n) / total;
    rates.push_back(rate);
    growth.push_back(lastQ / first - 1.0);
    last = {{"case", "score in process, drawing off"},
            {"frames", n},
            {"frames_per_cpu_s", static_cast<long long>(rate)},
            {"load_frame_ms", f[0] * 1e3},
            {"first_quarter_frames_per_cpu_s", static_cast<long long>(static_cast<double>(q) / first)},
            {"last_quarter_frames_per_cpu_s", static_cast<long long>(static_cast<double>(q) / lastQ)},
            {"last_quarter_cost_over_first", lastQ / first}};
    std::cout << last.dump() << "\n";
  }
  std::sort(rates.begin(), rates.end());
  std::sort(growth.begin(), growth.end());
  std::cout << nlohmann::json{{"summary", "score in process, drawing off"},
                              {"median_frames_per_cpu_s", static_cast<long long>(rates[rates.size() / 2])},
                              {"floor_frames_per_cpu_s", kFloorFramesPerCpuSecond},
                              {"goal_frames_per_cpu_s", kGoalFramesPerCpuSecond},
                              {"median_last_quarter_growth", growth[growth.size() / 2]},
                              {"goal_last_quarter_growth_at_most", kGoalQuarterGrowth}}
                   .dump()
            << "\n";

  // The physics step against a bare Box2D world holding the same bodies.
  const fs::path dataDir = root / "score-physics";
  SeedProgress(dataDir);
  PhysicsProbe* probe = nullptr;
  std::unique_ptr<PhysicsProbe> holder;
  const InProcessRun run = PlayScoreInProcess(benchDir, dataDir, &probe, holder);
  if (!run.ok || probe == nullptr || probe->busiest.empty()) {
    std::cerr << "sim_bench: the physics run did not finish: " << run.error << "\n";
    return false;
  }
  const std::size_t from = probe->busiestStep;
  const std::size_t to = std::min(probe->stepSeconds.size(), from + kPhysicsWindowSteps);
  const double game = Sum(probe->stepSeconds, from, to) / static_cast<double>(to - from);
  const double bare = BareStepSeconds(probe->busiest, b2Vec2(0.0f, -9.81f), static_cast<int>(to - from));
  std::cout << nlohmann::json{{"summary", "physics step at the busiest moment of the score mode"},
                              {"live_bodies", probe->busiestBodies},
                              {"steps", to - from},
                              {"game_step_us", game * 1e6},
                              {"bare_box2d_step_us", bare * 1e6},
                              {"game_over_bare", game / bare},
                              {"goal_game_over_bare_at_most", kGoalPhysicsOverFloor}}
                   .dump()
            << "\n";
  return true;
}

// The drawn score mode for seeds 1..seeds, each one's peak memory beside the goal; false when
// a run failed.
bool ReportDrawnPeaks(const std::string& program, const fs::path& root, int seeds) {
  bool ok = true;
  long worstKb = 0;
  int worstSeed = 0;
  for (int first = 1; first <= seeds; first += kDrawnSideBySide) {
    std::vector<std::pair<int, Running>> batch;
    for (int seed = first; seed < first + kDrawnSideBySide && seed <= seeds; ++seed) {
      const fs::path dataDir = root / ("score-drawn-seed-" + std::to_string(seed));
      SeedProgress(dataDir);
      batch.emplace_back(seed, StartCase(program, kDrawnCase, dataDir, seed));
    }
    for (const auto& [seed, running] : batch) {
      const Outcome o = FinishCase(running);
      if (!o.ok) {
        std::cerr << "sim_bench: the drawn score mode with seed " << seed << " did not finish: " << o.line << "\n";
        ok = false;
        continue;
      }
      if (o.peakKb > worstKb) {
        worstKb = o.peakKb;
        worstSeed = seed;
      }
      std::cout << nlohmann::json{{"stage", "score"},
                                  {"drawing", true},
                                  {"seed", seed},
                                  {"frames", o.frames},
                                  {"cpu_s", o.cpuSeconds},
                                  {"peak_mb", static_cast<double>(o.peakKb) / 1024.0},
                                  {"goal_peak_mb_at_most", kGoalDrawnPeakMb}}
                       .dump()
                << "\n";
    }
  }
  if (worstSeed == 0) return false;
  std::cout << nlohmann::json{{"summary", "score drawn, peak memory over seeds 1-" + std::to_string(seeds)},
                              {"drawing", true},
                              {"worst_peak_mb", static_cast<double>(worstKb) / 1024.0},
                              {"worst_seed", worstSeed},
                              {"goal_peak_mb_at_most", kGoalDrawnPeakMb}}
                   .dump()
            << "\n";
  return ok;
}

}  // namespace

// A failed bench ends with the exception's message.
// NOLINTNEXTLINE(bugprone-exception-escape)
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--seed-only") == 0) {
    SeedProgress(argv[2]);
    return 0;
  }
  int runs = 3, drawnSeeds = kDefaultDrawnSeeds;
  bool usage = argc < 2 || argc % 2 != 0;
  for (int i = 2; !usage && i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0)
      runs = std::max(1, std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--drawn-seeds") == 0)
      drawnSeeds = std::max(1, std::atoi(argv[i + 1]));
    else
      usage = true;
  }
  if (usage) {
    std::cerr << "usage: sim_bench PATH/TO/bunstack [--runs N] [--drawn-seeds N]\n";
    return 2;
  }
  const std::string program = fs::absolute(argv[1]).string();

  const fs::path root = fs::temp_directory_path() / ("bunstack-sim-bench-" + std::to_string(::getpid()));
  int failures = 0;
  if (!ReportInProcess(fs::absolute(argv[0]).parent_path(), root, runs)) ++failures;
  for (const Case& c : kSpeedCases) {
    std::vector<double> rates;
    long peak = 0;
    for (int run = 0; run < runs; ++run) {
      const fs::path dataDir = root / (std::string(c.stage) + "-" + std::to_string(run));
      SeedProgress(dataDir);
      const Outcome o = RunCase(program, c, dataDir);
      if (!o.ok) {
        std::cerr << "sim_bench: " << c.stage << " did not finish: " << o.line << "\n";
        ++failures;
        continue;
      }
      rates.push_back(static_cast<double>(o.frames) / o.cpuSeconds);
      peak = std::max(peak, o.peakKb);
      std::cout << nlohmann::json{{"stage", c.stage},
                                  {"drawing", false},
                                  {"frames", o.frames},
                                  {"cpu_s", o.cpuSeconds},
                                  {"wall_s", o.wallSeconds},
                                  {"frames_per_cpu_s",
                                   static_cast<long long>(static_cast<double>(o.frames) / o.cpuSeconds)},
                                  {"peak_mb", static_cast<double>(o.peakKb) / 1024.0}}
                       .dump()
                << "\n";
    }
    if (rates.empty()) continue;
    std::sort(rates.begin(), rates.end());
    nlohmann::json summary{{"summary", c.stage},
                           {"drawing", false},
                           {"median_frames_per_cpu_s", static_cast<long long>(rates[rates.size() / 2])},
                           {"note",
                            "stage frames over the whole process's processor time (start-up, title and map "
                            "included)"},
                           {"peak_mb", static_cast<double>(peak) / 1024.0}};
    if (std::string_view(c.stage) == "score") {
      summary["floor_frames_per_cpu_s"] = kFloorFramesPerCpuSecond;
      summary["goal_frames_per_cpu_s"] = kGoalFramesPerCpuSecond;
    } else {
      summary["floor_frames_per_cpu_s"] = kFloorOtherStageProcessFramesPerCpuSecond;
    }
    std::cout << summary.dump() << "\n";
  }
  if (!ReportDrawnPeaks(program, root, drawnSeeds)) ++failures;
  std::error_code ec;
  fs::remove_all(root, ec);
  return failures == 0 ? 0 : 1;
}
