#include "engine/settings/settings_salvage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/settings/damaged_file.h"
#include "engine/settings/settings_connection.h"
#include "engine/settings/settings_schema.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Every page size SQLite allows; the header's own comes first when it is one of them.
constexpr std::array<std::uint32_t, 8> kPageSizes = {4096, 1024, 512, 2048, 8192, 16384, 32768, 65536};
constexpr std::size_t kHeaderSize = 100;
// A crafted file can make a read run for ever (a view over a recursive query); each pass stops
// after this many of SQLite's steps, far more than any real settings file needs.
constexpr int kStepsPerCheck = 1000;
constexpr int kChecksPerPass = 20000;

std::optional<std::string> ReadWhole(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteWhole(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xffU);
}

std::uint32_t GetBigEndian(const std::string& bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// The header as SQLite writes it for a file of this size and `pageSize`: the magic words, the
// page size, sane format bytes, and the page count the file's real size gives (marked valid).
std::string Mended(std::string bytes, std::uint32_t pageSize, bool hasWal) {
  std::memcpy(bytes.data(), "SQLite format 3", 16);  // with its closing NUL
  PutBigEndian(bytes, 16, pageSize == 65536 ? 1 : pageSize, 2);
  for (const std::size_t at : {std::size_t{18}, std::size_t{19}}) {
    if (bytes[at] != 1 && bytes[at] != 2) bytes[at] = static_cast<char>(hasWal ? 2 : 1);
  }
  bytes[21] = 64;
  bytes[22] = 32;
  bytes[23] = 32;
  PutBigEndian(bytes, 28, static_cast<std::uint32_t>((bytes.size() + pageSize - 1) / pageSize), 4);
  std::memcpy(bytes.data() + 92, bytes.data() + 24, 4);  // "valid for" the current change counter
  return bytes;
}

int StopWhenSpent(void* remaining) { return --*static_cast<int*>(remaining) <= 0 ? 1 : 0; }

// One row as read, in SQLite's own value objects, so an odd kind or value type is copied as it
// was (lenient readers make sense of it later).
struct Row {
  sqlite3_int64 rowid = 0;
  std::array<sqlite3_value*, 4> columns{};  // key, kind, int_value, text_value (owned copies)
};
struct Rows {
  std::vector<Row> list;
  Rows() = default;
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;
  ~Rows() {
    for (Row& row : list)
      for (sqlite3_value* value : row.columns) sqlite3_value_free(value);
  }
};

enum class ScanEnd { NotRun, Stopped, Done };

// Appends what `sql` yields until its first error or its end. Columns from `first`: key, kind,
// int_value, text_value; a rowid before them when `first` is 1.
ScanEnd Scan(sqlite3* db, const char* sql, int first, std::optional<sqlite3_int64> above, Rows& out) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return ScanEnd::NotRun;
  SqliteStatement statement(raw);
  if (above) sqlite3_bind_int64(raw, 1, *above);
  int remaining = kChecksPerPass;
  sqlite3_progress_handler(db, kStepsPerCheck, &StopWhenSpent, &remaining);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    if (sqlite3_column_type(raw, first) == SQLITE_NULL || sqlite3_column_type(raw, first + 1) == SQLITE_NULL) continue;
    Row row;
    row.rowid = first == 1 ? sqlite3_column_int64(raw, 0) : 0;
    bool copied = true;
    for (int i = 0; i < 4; ++i) {
      row.columns[static_cast<std::size_t>(i)] = sqlite3_value_dup(sqlite3_column_value(raw, first + i));
      copied = copied && row.columns[static_cast<std::size_t>(i)] != nullptr;
    }
    out.list.push_back(row);
    if (!copied) break;  // out of memory: what is read so far stands
  }
  sqlite3_progress_handler(db, 0, nullptr, nullptr);
  return rc == SQLITE_DONE ? ScanEnd::Done : ScanEnd::Stopped;
}

// Whatever the reader's plan, then the table itself in rowid order until the first unreadable
// page, then backwards from the end, so rows behind a damaged page are kept too. The key index
// may be the damaged part, hence NOT INDEXED; a table without rowids (or a view) gets the first
// pass only. True when the table (or view) was read to its end without an error: then no other
// reading of the file can find more.
bool ReadRows(sqlite3* db, Rows& out) {
  const ScanEnd planned = Scan(db, "SELECT key, kind, int_value, text_value FROM settings", 0, std::nullopt, out);
  const std::size_t forwardStart = out.list.size();
  const ScanEnd walked =
      Scan(db, "SELECT rowid, key, kind, int_value, text_value FROM settings NOT INDEXED ORDER BY rowid", 1,
           std::nullopt, out);
  if (walked == ScanEnd::Done) return true;
  if (walked == ScanEnd::NotRun) return planned == ScanEnd::Done;
  const sqlite3_int64 last = out.list.size() > forwardStart ? out.list.back().rowid : 0;
  const std::size_t tailStart = out.list.size();
  Scan(db,
       "SELECT rowid, key, kind, int_value, text_value FROM settings NOT INDEXED WHERE rowid > ?1 "
       "ORDER BY rowid DESC",
       1, last, out);
  std::reverse(out.list.begin() + static_cast<std::ptrdiff_t>(tailStart), out.list.end());
  return false;
}

SqliteDb EmptyStore() {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SqliteDb db(raw);
  if (rc != SQLITE_OK) return nullptr;
  const std::string schema =
      std::string(kSettingsTableSql) + "; PRAGMA user_version = " + std::to_string(SettingsConnection::kSchemaVersion);
  if (sqlite3_exec(raw, schema.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return nullptr;
  return db;
}

int CountKeys(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &raw, nullptr) != SQLITE_OK) return 0;
  SqliteStatement statement(raw);
  return sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int(raw, 0) : 0;
}

// The rows in a fresh in-memory store: later rows win, a row the table refuses is left out.
SalvagedSettings Store(const Rows& rows) {
  SalvagedSettings out{EmptyStore(), 0};
  if (!out.rows) return out;
  sqlite3* db = out.rows.get();
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, kSettingsUpsertSql, -1, &raw, nullptr) != SQLITE_OK) return out;
  SqliteStatement upsert(raw);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (const Row& row : rows.list) {
    if (std::find(row.columns.begin(), row.columns.end(), nullptr) != row.columns.end()) continue;
    StatementUse use(raw);
    bool bound = true;
    for (int i = 0; i < 4; ++i)
      bound = bound && sqlite3_bind_value(raw, i + 1, row.columns[static_cast<std::size_t>(i)]) == SQLITE_OK;
    if (bound) (void)use.Step();
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  out.keys = CountKeys(db);
  return out;
}

// One reading of the bytes `main` (with the damaged file's companions as found); `complete` is
// set when it read the whole table.
SalvagedSettings ReadVariant(const fs::path& scratch, const std::string& main,
                             const std::vector<std::pair<const char*, std::string>>& companions, bool& complete) {
  complete = false;
  RemoveCompanions(scratch);
  bool written = WriteWhole(scratch, main);
  for (const auto& [suffix, bytes] : companions) written = written && WriteWhole(WithSuffix(scratch, suffix), bytes);
  SalvagedSettings out;
  if (written) {
    Rows rows;
    {
      sqlite3* raw = nullptr;
      const int rc = sqlite3_open_v2(scratch.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
      SqliteDb db(raw);
      if (rc == SQLITE_OK) {
        sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int*>(nullptr));
        // The scratch copy is thrown away: nothing of it needs to reach the disk.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        // Lets SQLite read a file whose header claims more pages than it has, and a schema with
        // a damaged entry.
        sqlite3_exec(raw, "PRAGMA writable_schema = ON; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        complete = ReadRows(raw, rows);
      }
    }
    out = Store(rows);
  }
  std::error_code ec;
  fs::remove(scratch, ec);
  RemoveCompanions(scratch);
  return out;
}

}  // namespace

SalvagedSettings SalvageSettings(const fs::path& damaged, const fs::path& scratchFolder) {
  const fs::path scratch = scratchFolder / ".settings-salvage.db";
  const std::string main = ReadWhole(damaged).value_or(std::string());
  std::vector<std::pair<const char*, std::string>> companions;
  for (const char* suffix : {"-wal", "-journal"}) {
    if (auto bytes = ReadWhole(WithSuffix(damaged, suffix))) companions.emplace_back(suffix, std::move(*bytes));
  }

  bool complete = false;
  SalvagedSettings best = ReadVariant(scratch, main, companions, complete);
  if (complete || main.size() < kHeaderSize) return best.rows ? std::move(best) : Store(Rows());
  std::vector<std::uint32_t> sizes(kPageSizes.begin(), kPageSizes.end());
  std::uint32_t stated = GetBigEndian(main, 16, 2);
  if (stated == 1) stated = 65536;
  if (const auto at = std::find(sizes.begin(), sizes.end(), stated); at != sizes.end())
    std::rotate(sizes.begin(), at, at + 1);
  const bool hasWal = !companions.empty() && companions.front().first == std::string_view("-wal");
  for (const std::uint32_t pageSize : sizes) {
    SalvagedSettings candidate = ReadVariant(scratch, Mended(main, pageSize, hasWal), companions, complete);
    if (candidate.rows && (!best.rows || candidate.keys > best.keys)) best = std::move(candidate);
  }
  return best.rows ? std::move(best) : Store(Rows());
}

}  // namespace engine
