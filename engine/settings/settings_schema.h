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

// Reads the schema of `db` and sets `problem` to a short reason when it is not one the store can
// use: a settings table of another shape (columns, types, key, constraints), or anything beside
// it (triggers, views, indexes, other tables), which could change or refuse the store's writes.
// A file with no schema at all and `version` 0 is a new file and passes. Returns SQLite's result
// code for reading the schema (SQLITE_OK when it could be read).
[[nodiscard]] int CheckSettingsSchema(sqlite3* db, int version, std::string& problem);

}  // namespace engine
