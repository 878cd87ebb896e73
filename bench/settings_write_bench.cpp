// Cost of a durable settings write: one SetInt (its own transaction and fsync) and a 10-key batch
// (one fsync for all ten). Runs in a temporary folder on the same disk as the system temp dir.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "engine/settings/settings_store.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Stats {
  double mean = 0.0;
  double median = 0.0;
};

// Takes a copy because the median needs sorted samples. An empty list returns zeros, which avoids
// dividing by zero. One slow write lifts the mean but barely moves the median, so a gap between
// them shows outliers.
Stats Summarise(std::vector<double> micros) {
  Stats s;
  if (micros.empty()) return s;
  s.mean = std::accumulate(micros.begin(), micros.end(), 0.0) / static_cast<double>(micros.size());
  std::sort(micros.begin(), micros.end());
  const std::size_t mid = micros.size() / 2;
  s.median = micros.size() % 2 != 0 ? micros[mid] : (micros[mid - 1] + micros[mid]) / 2.0;
  return s;
}

template <typename Fn>
double TimeMicros(Fn&& fn) {
  const auto start = Clock::now();
  fn();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}
}  // namespace

int main() {
  constexpr int kWrites = 200;
  constexpr int kBatches = 50;
  constexpr int kBatchKeys = 10;

  const fs::path dir = fs::temp_directory_path() /
                       ("bunstack-settings-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
  fs::create_directories(dir);
  Stats single;
  Stats batch;
  {
    auto store = engine::SettingsStore::Open(engine::SettingsFileIn(dir));
    std::vector<double> times;
    times.reserve(kWrites);
    // The 200 writes cycle through 20 keys, so each key is written ten times: i = 0 and i = 20
    // both go to bench.key0, with different values.
    for (int i = 0; i < kWrites; ++i) {
      times.push_back(TimeMicros([&] { store->SetInt("bench.key" + std::to_string(i % 20), i); }));
    }
    single = Summarise(std::move(times));

    // The vector was moved from above, so clear() puts it back into a known empty state before
    // reuse.
    times.clear();
    for (int b = 0; b < kBatches; ++b) {
      // Each sample spans beginning the batch, ten writes, the commit and the scope's destruction.
      // The figure is therefore per batch: divide by 10 to compare it with a single write.
      times.push_back(TimeMicros([&] {
        auto batchScope = store->BeginBatch();
        for (int k = 0; k < kBatchKeys; ++k) store->SetInt("bench.batch" + std::to_string(k), b);
        batchScope.Commit();
      }));
    }
    batch = Summarise(std::move(times));
  }
  // Removal comes after the block that owns the store, so the store is destroyed before its folder
  // is deleted.
  std::error_code ec;
  fs::remove_all(dir, ec);

  std::printf(
      "{\"bench\":\"settings_write\",\"writes\":%d,\"mean_us\":%.1f,\"median_us\":%.1f,"
      "\"batches\":%d,\"batch_keys\":%d,\"batch_mean_us\":%.1f,\"batch_median_us\":%.1f,\"floor\":\"none set: reported "
      "to compare runs\"}\n",
      kWrites, single.mean, single.median, kBatches, kBatchKeys, batch.mean, batch.median);
  return 0;
}
