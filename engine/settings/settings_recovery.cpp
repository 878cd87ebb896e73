#include "engine/settings/settings_recovery.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/settings/settings_connection.h"

namespace engine {
namespace {

// One row as read from the damaged file, kept in SQLite's own value objects so an odd kind or
// value type is copied as it was (lenient readers make sense of it later).
struct SalvagedRow {
  sqlite3_int64 rowid = 0;
  std::vector<sqlite3_value*> columns;  // key, kind, int_value, text_value (owned copies)
};

void FreeRow(SalvagedRow& row) {
  for (sqlite3_value* value : row.columns) sqlite3_value_free(value);
  row.columns.clear();
}

// Reads rows in rowid order (`descending`: from the end) until the first error or the end.
// NOT INDEXED: the key index may be the damaged part; the table itself holds every row.
void ScanRows(sqlite3* db, bool descending, sqlite3_int64 stopAtOrBelow, std::vector<SalvagedRow>& out) {
  const char* sql = descending ? "SELECT rowid, key, kind, int_value, text_value FROM settings NOT INDEXED "
                                 "WHERE rowid > ?1 ORDER BY rowid DESC"
                               : "SELECT rowid, key, kind, int_value, text_value FROM settings NOT INDEXED "
                                 "ORDER BY rowid";
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return;
  SqliteStatement statement(raw);
  if (descending) sqlite3_bind_int64(raw, 1, stopAtOrBelow);
  while (sqlite3_step(raw) == SQLITE_ROW) {
    if (sqlite3_column_type(raw, 1) == SQLITE_NULL || sqlite3_column_type(raw, 2) == SQLITE_NULL) continue;
    SalvagedRow row;
    row.rowid = sqlite3_column_int64(raw, 0);
    for (int column = 1; column <= 4; ++column)
      row.columns.push_back(sqlite3_value_dup(sqlite3_column_value(raw, column)));
    if (std::find(row.columns.begin(), row.columns.end(), nullptr) != row.columns.end()) {
      FreeRow(row);
      continue;
    }
    out.push_back(std::move(row));
  }
}

int CountKeys(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &raw, nullptr) != SQLITE_OK) return 0;
  SqliteStatement statement(raw);
  return sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int(raw, 0) : 0;
}

}  // namespace

int RecoverSettings(const std::filesystem::path& damaged, SettingsConnection& fresh) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(SqlitePath(damaged).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  SqliteDb source(raw);
  if (rc != SQLITE_OK) return 0;

  std::vector<SalvagedRow> rows;
  ScanRows(source.get(), false, 0, rows);
  std::vector<SalvagedRow> tail;
  ScanRows(source.get(), true, rows.empty() ? 0 : rows.back().rowid, tail);
  std::reverse(tail.begin(), tail.end());
  for (SalvagedRow& row : tail) rows.push_back(std::move(row));

  int keys = 0;
  if (!rows.empty()) {
    sqlite3* db = fresh.Db();
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const SalvagedRow& row : rows) {
      if (!ok) break;
      StatementUse use(fresh.Upsert());
      for (int i = 0; i < 4 && ok; ++i)
        ok = sqlite3_bind_value(use.Get(), i + 1, row.columns[static_cast<std::size_t>(i)]) == SQLITE_OK;
      // A row the fresh table refuses (a key that is not text, say) is left behind alone.
      if (ok && use.Step() != SQLITE_DONE) ok = sqlite3_get_autocommit(db) == 0;
    }
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
      keys = CountKeys(db);
    } else {
      Log::Error("Settings: could not copy the readable rows into the fresh file: " + fresh.LastError());
      if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
  }
  for (SalvagedRow& row : rows) FreeRow(row);
  return keys;
}

}  // namespace engine
