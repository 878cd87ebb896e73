// Start-up of the real program headless with drawing off, to the end of its first frame:
// instructions as callgrind counts them (exact and repeatable, so a shared, busy machine does
// not move the figure), and the processor and wall time of a few plain runs beside them.
//
//   start_bench PATH/TO/bunstack     (needs valgrind for the instruction count)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "bench/child_run.h"

namespace {

namespace fs = std::filesystem;

constexpr long long kFloorInstructions = 50'000'000;
constexpr long long kGoalInstructions = 30'000'000;
constexpr int kTimedRuns = 9;

std::string Quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::vector<std::string> FirstFrameArgs(const std::string& game, const fs::path& dataDir) {
  return {game, "--headless", "--no-draw", "--frames", "1", "--seed", "1", "--data-dir", dataDir.string()};
}

// The instructions callgrind counted for the whole run ("Collected : N"), or nothing.
std::optional<long long> CallgrindInstructions(const std::vector<std::string>& args) {
  std::string command = "valgrind --tool=callgrind --callgrind-out-file=/dev/null";
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " 2>&1 >/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  if (out == nullptr) return std::nullopt;
  std::optional<long long> collected;
  char line[512];
  while (std::fgets(line, sizeof line, out) != nullptr) {
    const std::string text = line;
    const auto at = text.find("Collected : ");
    if (at == std::string::npos) continue;
    std::string digits;
    for (char c : text.substr(at + 12))
      if (c >= '0' && c <= '9') digits += c;
    if (!digits.empty()) collected = std::stoll(digits);
  }
  const int status = ::pclose(out);
  if (status != 0) return std::nullopt;
  return collected;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

int Run(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: start_bench PATH/TO/bunstack\n";
    return 2;
  }
  const std::string game = fs::absolute(argv[1]).string();
  const fs::path dataDir = fs::temp_directory_path() / ("bunstack-start-bench-" + std::to_string(::getpid()));
  std::error_code ec;

  // A fresh data folder for every run: the first start of a new player, the same each time.
  const auto fresh = [&] {
    fs::remove_all(dataDir, ec);
    return FirstFrameArgs(game, dataDir);
  };
  std::vector<double> cpu, wall;
  int failures = 0;
  for (int i = 0; i < kTimedRuns; ++i) {
    const bench::ChildRun t = bench::RunChild(fresh());
    if (!t.ok) {
      ++failures;
      continue;
    }
    cpu.push_back(t.cpuSeconds * 1e3);
    wall.push_back(t.wallSeconds * 1e3);
  }
  std::cout << nlohmann::json{{"summary", "first frame headless, drawing off: processor and wall time"},
                              {"runs", cpu.size()},
                              {"median_cpu_ms", Median(cpu)},
                              {"median_wall_ms", Median(wall)}}
                   .dump()
            << "\n";

  const std::optional<long long> instructions = CallgrindInstructions(fresh());
  fs::remove_all(dataDir, ec);
  nlohmann::json line{{"summary", "first frame headless, drawing off: instructions (callgrind)"},
                      {"floor_instructions_at_most", kFloorInstructions},
                      {"goal_instructions_at_most", kGoalInstructions}};
  if (instructions) {
    line["instructions"] = *instructions;
  } else {
    line["instructions"] = nullptr;
    line["note"] = "valgrind is not installed or the run failed";
    ++failures;
  }
  std::cout << line.dump() << "\n";
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "start_bench: " << e.what() << "\n";
    return 1;
  }
}
