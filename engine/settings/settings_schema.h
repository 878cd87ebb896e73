#pragma once
// The one shape of settings table the game writes, and the check that a file holds exactly that
// before the store trusts it with a write. Internal to engine/settings.
// Cost: one read of the schema table (a few rows).
#include <sqlite3.h>

#include <string>
#include <string_view>

namespace engine {

// As SQLite keeps it in the schema table (it drops "IF NOT EXISTS" from what it was given).
inline constexpr std::string_view kSettingsTableSql =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT)";

// Writes a row, replacing the key's row when there is one: ?1 key, ?2 kind, ?3 int_value,
// ?4 text_value. The store and the salvage both write through it.
inline constexpr const char* kSettingsUpsertSql =
    "INSERT INTO settings(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
    "text_value = excluded.text_value";

// Reads the schema of `db` and sets `problem` to a short reason when it is not one the store can
// use: a settings table of another shape (columns, types, key, constraints), or anything beside
// it (triggers, views, indexes, other tables), which could change or refuse the store's writes.
// A file with no schema at all and `version` 0 is a new file and passes. Returns SQLite's result
// code for reading the schema (SQLITE_OK when it could be read).
[[nodiscard]] int CheckSettingsSchema(sqlite3* db, int version, std::string& problem);

}  // namespace engine
