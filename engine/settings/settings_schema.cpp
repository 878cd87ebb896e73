/*
 * Walks the schema table of a settings database once and compares each entry with the single table
 * definition the store writes; the first entry that does not fit ends the walk.
 */
#include "engine/settings/settings_schema.h"

#include "engine/settings/sqlite_statement.h"

namespace engine {

// Two answers come back: the return value tells whether SQLite could read the schema, and
// `problem` whether its content fits, so a rejected shape still returns SQLITE_OK.
int CheckSettingsSchema(sqlite3* db, int version, std::string& problem) {
  problem.clear();
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &raw, nullptr);
  SqliteStatement statement(raw);
  if (rc != SQLITE_OK) return rc;
  // The view is good only until the next step, so the messages below copy it. A NULL column reads
  // as empty.
  const auto text = [raw](int column) -> std::string_view {
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
    return value != nullptr ? std::string_view(value, static_cast<std::size_t>(sqlite3_column_bytes(raw, column)))
                            : std::string_view();
  };
  bool table = false;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const std::string_view type = text(0);
    const std::string_view name = text(1);
    if (type == "table" && name == "settings") {
      if (text(3) != kSettingsTableSql) {
        problem = "the settings table has another shape: " + std::string(text(3).substr(0, 160));
        return SQLITE_OK;
      }
      table = true;
    } else if (!(type == "index" && name == "sqlite_autoindex_settings_1" && text(2) == "settings" &&
                 sqlite3_column_type(raw, 3) == SQLITE_NULL)) {
      // The key's own index has no SQL; anything else was put there by hand.
      problem = "the file holds a " + std::string(type) + " '" + std::string(name) + "' the game never makes";
      return SQLITE_OK;
    }
  }
  if (rc != SQLITE_DONE) return rc;
  if (!table && version > 0) problem = "no settings table";
  return SQLITE_OK;
}

}  // namespace engine
