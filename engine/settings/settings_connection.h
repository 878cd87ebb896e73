#pragma once
// The SQLite side of the settings store: one checked connection to a settings file (WAL,
// synchronous=FULL, busy timeout, schema at the current version) and the statements the store
// runs, prepared once. Internal to engine/settings.
// Cost of Open: an integrity_check over the whole file (a settings file is a few pages) and a handful
// of pragmas; each statement afterwards is a cached prepare.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/settings/sqlite_statement.h"

namespace engine {

enum class ConnectionOutcome {
  Ready,    // checked and usable
  Damaged,  // not a database, failed its integrity check, or not shaped like a settings file
  Failed,   // could not be opened or created for another reason (permissions, locked, full disk)
};

struct ConnectionResult {
  ConnectionOutcome outcome = ConnectionOutcome::Failed;
  std::string reason;  // empty when Ready
};

// What a row's `kind` column says the value is.
enum class SettingKind : int { Int = 1, Text = 2 };

class SettingsConnection {
 public:
  // Bump with a migration step in settings_connection.cpp when the table changes shape.
  static constexpr int kSchemaVersion = 1;
  // How long opening waits for another program holding the file (start-up, not a frame).
  static constexpr int kOpenBusyTimeoutMs = 5000;
  // How long a save waits for another program holding the file's write lock. Saves run on the
  // game's frame, so the wait is kept to a few milliseconds; a save that gives up is reported
  // as busy and the game saves again at its next save point.
  static constexpr int kSaveBusyWaitMs = 3;

  // Opens (creating if needed) and checks `file`; `out` is set only when the outcome is Ready.
  // A damaged file is left byte-for-byte as it was found.
  [[nodiscard]] static ConnectionResult Open(const std::filesystem::path& file,
                                             std::unique_ptr<SettingsConnection>& out);

  SettingsConnection(const SettingsConnection&) = delete;
  SettingsConnection& operator=(const SettingsConnection&) = delete;
  ~SettingsConnection();

  [[nodiscard]] sqlite3* Db() const { return db_.get(); }
  // The connection's latest error text, for log lines.
  [[nodiscard]] std::string LastError() const;

  // ?1 key -> kind, int_value, text_value
  [[nodiscard]] sqlite3_stmt* Select() const { return select_.get(); }
  // ?1 key, ?2 kind, ?3 int_value, ?4 text_value
  [[nodiscard]] sqlite3_stmt* Upsert() const { return upsert_.get(); }
  // ?1 key
  [[nodiscard]] sqlite3_stmt* Erase() const { return erase_.get(); }
  [[nodiscard]] sqlite3_stmt* EraseAll() const { return eraseAll_.get(); }
  // BEGIN IMMEDIATE: takes the write lock up front, so two copies never deadlock upgrading.
  [[nodiscard]] sqlite3_stmt* Begin() const { return begin_.get(); }
  [[nodiscard]] sqlite3_stmt* Commit() const { return commit_.get(); }
  [[nodiscard]] sqlite3_stmt* Rollback() const { return rollback_.get(); }

 private:
  SettingsConnection() = default;

  SqliteDb db_;  // declared first so it closes after the statements are finalised
  SqliteStatement select_;
  SqliteStatement upsert_;
  SqliteStatement erase_;
  SqliteStatement eraseAll_;
  SqliteStatement begin_;
  SqliteStatement commit_;
  SqliteStatement rollback_;
};

}  // namespace engine
