// Simulation speed and peak memory of whole stages: the real program plays a stage through the
// autoplay bot, headless, and this bench reads the frames it reports and the processor time and
// peak resident memory the operating system accounted to it.
//
//   sim_bench PATH/TO/bunstack [--runs N]
//   sim_bench --seed-only DIR     (writes the seeded progress into DIR and stops, for a look by hand)
//
// Each case starts from a data folder seeded so the stage is open (the first collection cleared
// with three stars, the second up to the stage before), then runs
//   bunstack --headless [--no-draw] --autoplay --stage S --data-dir DIR
// Cases: stage 2-12 and the score mode with drawing off (simulation speed), and the score mode
// drawn at 540x960 (what a headless run with pictures costs in memory). Prints one JSON line per
// case and run; the figure that matters is the median of frames per processor second.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/seeded_progress.h"


namespace {

namespace fs = std::filesystem;

struct Case {
  const char* stage;
  bool draw;
};

constexpr Case kCases[] = {{"2-12", false}, {"score", false}, {"score", true}};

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

Outcome RunCase(const std::string& program, const Case& c, const fs::path& dataDir) {
  Outcome o;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return o;
  std::vector<std::string> args = {program, "--headless", "--autoplay", "--stage", c.stage, "--data-dir", dataDir.string()};
  if (!c.draw) args.insert(args.begin() + 2, "--no-draw");
  timespec start{}, end{};
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    std::perror("exec");
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  ::clock_gettime(CLOCK_MONOTONIC, &end);
  o.wallSeconds = static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--seed-only") == 0) {
    SeedProgress(argv[2]);
    return 0;
  }
  if (argc < 2) {
    std::cerr << "usage: sim_bench PATH/TO/bunstack [--runs N]\n";
    return 2;
  }
  const std::string program = fs::absolute(argv[1]).string();
  int runs = 3;
  if (argc >= 4 && std::strcmp(argv[2], "--runs") == 0) runs = std::max(1, std::atoi(argv[3]));

  const fs::path root = fs::temp_directory_path() / ("bunstack-sim-bench-" + std::to_string(::getpid()));
  int failures = 0;
  for (const Case& c : kCases) {
    std::vector<double> rates;
    long peak = 0;
    for (int run = 0; run < runs; ++run) {
      const fs::path dataDir = root / (std::string(c.stage) + (c.draw ? "-drawn" : "") + "-" + std::to_string(run));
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
                                  {"drawing", c.draw},
                                  {"frames", o.frames},
                                  {"cpu_s", o.cpuSeconds},
                                  {"wall_s", o.wallSeconds},
                                  {"frames_per_cpu_s", static_cast<long long>(static_cast<double>(o.frames) / o.cpuSeconds)},
                                  {"peak_mb", static_cast<double>(o.peakKb) / 1024.0}}
                       .dump()
                << "\n";
    }
    if (rates.empty()) continue;
    std::sort(rates.begin(), rates.end());
    std::cout << nlohmann::json{{"summary", c.stage},
                                {"drawing", c.draw},
                                {"median_frames_per_cpu_s", static_cast<long long>(rates[rates.size() / 2])},
                                {"goal_frames_per_s", 20000},
                                {"peak_mb", static_cast<double>(peak) / 1024.0},
                                {"goal_peak_mb", 80}}
                     .dump()
              << "\n";
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return failures == 0 ? 0 : 1;
}
