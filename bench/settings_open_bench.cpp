// Cost of opening the saved progress: the whole SettingsStore::Open (integrity_check, WAL,
// schema, prepared statements) on a file holding a full player's progress, and the two SQLite
// checks on their own, integrity_check (what the open runs) against quick_check (what it ran
// before: it misses an index that lost a row).
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/settings/settings_store.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Sorts its own copy, so the caller's order is untouched. The list must hold at least one sample,
// since an even count reads micros[mid - 1]. With 200 samples mid is 100, and the result is the
// mean of elements 99 and 100.
double Median(std::vector<double> micros) {
  std::sort(micros.begin(), micros.end());
  const std::size_t mid = micros.size() / 2;
  return micros.size() % 2 != 0 ? micros[mid] : (micros[mid - 1] + micros[mid]) / 2.0;
}

// The span covers the whole call, including the destruction of locals inside fn.
template <typename Fn>
double TimeMicros(Fn&& fn) {
  const auto start = Clock::now();
  fn();
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double MedianCheck(const fs::path& file, const char* pragma, int runs) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    times.push_back(TimeMicros([&] { sqlite3_exec(db, pragma, nullptr, nullptr, nullptr); }));
  }
  sqlite3_close(db);
  return Median(std::move(times));
}
}  // namespace

int main() {
  constexpr int kOpens = 200;
  constexpr int kChecks = 1000;
  const fs::path dir = fs::temp_directory_path() /
                       ("bunstack-settings-open-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
  fs::create_directories(dir);
  const fs::path file = engine::SettingsFileIn(dir);
  {
    // The inner block ends the store's life before the timed opens begin, so they don't run beside
    // this writer.
    auto store = engine::SettingsStore::Open(file);
    auto batch = store->BeginBatch();
    store->SetInt("PLAYERMONEY", 1234567);
    store->SetInt("STARALLCOUNT", 81);
    store->SetString("TUTORIALSAVE", "1");
    store->SetString("STAGE1N", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
    store->SetString("STAGE2N", "1,1,1,1,1,1,1,1,1,1,1,1");
    store->SetString("STAGE1SC", "3,3,3,3,3,3,3,3,3,3,3,3,3,3,3");
    store->SetString("STAGE2SC", "3,3,3,3,3,3,3,3,3,3,3,3");
    store->SetString("TRUCKTYPE", "1,1,1,1,1");
    store->SetInt("NOWTRUCKTYPE", 4);
    store->SetInt("BESTSCORE", 98765);
    batch.Commit();
  }
  std::vector<double> opens;
  opens.reserve(kOpens);
  // The store is local to the lambda, so each sample includes destroying it as well as opening it,
  // and no two opens overlap.
  for (int i = 0; i < kOpens; ++i) opens.push_back(TimeMicros([&] { auto store = engine::SettingsStore::Open(file); }));
  const double open = Median(std::move(opens));
  const double integrity = MedianCheck(file, "PRAGMA integrity_check", kChecks);
  const double quick = MedianCheck(file, "PRAGMA quick_check", kChecks);
  // The size must be read before the folder is removed. It counts the main database file alone.
  const auto bytes = fs::file_size(file);
  std::error_code ec;
  // The error_code overload keeps a failed clean-up from throwing and losing the figures.
  fs::remove_all(dir, ec);

  std::printf(
      "{\"bench\":\"settings_open\",\"file_bytes\":%ju,\"opens\":%d,\"open_median_us\":%.1f,"
      "\"checks\":%d,\"integrity_check_median_us\":%.1f,\"quick_check_median_us\":%.1f,\"floor\":\"none set: reported "
      "to compare runs\"}\n",
      static_cast<std::uintmax_t>(bytes), kOpens, open, kChecks, integrity, quick);
  return 0;
}
