// Any bytes as a damaged settings file: opening it keeps a file it refuses exactly as found with
// nothing beside it, and the store it opens never holds fewer keys than SQLite itself reads from
// the same bytes with a plain SELECT.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/settings/data_dir.h"
#include "engine/settings/settings_store.h"
#include "fuzz/fuzz_support.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStepsPerCheck = 1000;
constexpr int kChecks = 20000;  // the same bound the salvage puts on each of its reads

int StopWhenSpent(void* remaining) { return --*static_cast<int*>(remaining) <= 0 ? 1 : 0; }

// The distinct keys a plain read of `file` (every column of each row, cells checked) yields
// before its first error; rows with no key or kind do not count (no settings table holds them).
// Nothing when the read ran out of steps.
std::optional<std::size_t> PlainReadKeys(const fs::path& file) {
  sqlite3* db = nullptr;
  std::set<std::string> keys;
  int remaining = kChecks;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    // A cell whose place in the index points at a page's last bytes is parsed on into the memory
    // after the page buffer, which holds pointers: what a plain read finds there changes from run
    // to run with the addresses. Checked cells make the reference read the same every time.
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
    sqlite3_progress_handler(db, kStepsPerCheck, &StopWhenSpent, &remaining);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, int_value, text_value FROM settings", -1, &statement, nullptr) ==
        SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) == SQLITE_NULL || sqlite3_column_type(statement, 1) == SQLITE_NULL)
          continue;
        const bool blob = sqlite3_column_type(statement, 0) == SQLITE_BLOB;
        const auto* text = static_cast<const char*>(blob ? sqlite3_column_blob(statement, 0)
                                                         : static_cast<const void*>(sqlite3_column_text(statement, 0)));
        const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
        keys.insert((blob ? "b" : "t") + std::string(text != nullptr ? text : "", text != nullptr ? bytes : 0));
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  if (remaining <= 0) return std::nullopt;
  return keys.size();
}

std::size_t StoredKeys(const fs::path& file) {
  sqlite3* db = nullptr;
  std::size_t count = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(DISTINCT key) FROM settings", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      count = static_cast<std::size_t>(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = fuzz_support::Scratch() / "data";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const fs::path plain = fuzz_support::Scratch() / "plain.db";
  std::ofstream(plain, std::ios::binary | std::ios::trunc) << bytes;
  const std::optional<std::size_t> plainKeys = PlainReadKeys(plain);
  fs::remove(plain);
  for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(plain.string() + suffix);

  const fs::path file = engine::SettingsFileIn(dir);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  std::unique_ptr<engine::SettingsStore> store;
  try {
    store = engine::SettingsStore::Open(file);
  } catch (const std::runtime_error&) {
    return 0;  // refused with a sentence; the file stays where it was
  }
  if (const auto kept = store->MovedAsideFrom()) {
    if (fuzz_support::ReadFile(*kept) != bytes) fuzz_support::Fail("the kept copy differs from the file as found");
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      if (fs::exists(kept->string() + suffix)) fuzz_support::Fail(std::string("a ") + suffix + " beside the kept copy");
    }
  }
  store.reset();
  const std::size_t kept = StoredKeys(file);
  if (plainKeys && kept < *plainKeys) {
    fuzz_support::Fail("the store holds " + std::to_string(kept) + " keys where a plain read finds " +
                       std::to_string(*plainKeys));
  }
  fs::remove_all(dir);
  return 0;
}
