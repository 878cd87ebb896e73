#include "engine/settings/settings_connection.h"

#include <string_view>

#include "engine/core/log.h"
#include "engine/settings/settings_schema.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

ConnectionResult Ready() { return {ConnectionOutcome::Ready, {}}; }

// Only "this file is not a healthy database" counts as damage; anything else (busy, permissions,
// I/O) must not cost the player their settings.
ConnectionResult FromError(int rc, sqlite3* db, std::string_view doing) {
  const int primary = rc & 0xff;
  if (primary == SQLITE_FULL) return {ConnectionOutcome::Failed, std::string(doing) + ": the disk is full"};
  std::string reason(doing);
  reason += ": ";
  reason += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  return {damaged ? ConnectionOutcome::Damaged : ConnectionOutcome::Failed, std::move(reason)};
}

ConnectionResult Exec(sqlite3* db, const char* sql, std::string_view doing) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? Ready() : FromError(rc, db, doing);
}

// Runs a pragma that answers with one text row.
ConnectionResult PragmaText(sqlite3* db, const char* sql, std::string_view doing, std::string& answer) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  SqliteStatement statement(raw);
  if (rc != SQLITE_OK) return FromError(rc, db, doing);
  rc = sqlite3_step(raw);
  if (rc == SQLITE_DONE) return {ConnectionOutcome::Failed, std::string(doing) + ": no answer"};
  if (rc != SQLITE_ROW) return FromError(rc, db, doing);
  const unsigned char* text = sqlite3_column_text(raw, 0);
  answer = text != nullptr ? reinterpret_cast<const char*>(text) : "";
  return Ready();
}

// The check's report can run to many lines; the reason has to fit in one log line.
std::string OneLine(std::string_view text) {
  constexpr std::size_t kMaxLength = 160;
  std::string out;
  for (char c : text) {
    if (out.size() >= kMaxLength) {
      out += "...";
      break;
    }
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += "; ";
    } else {
      out += c;
    }
  }
  return out;
}

// The full check, not quick_check: only it compares each index with its table, and a key index
// that misses a row makes a saved value read as absent. A settings file is a few pages, so the
// whole check costs well under a millisecond (bench/settings_open_bench).
ConnectionResult IntegrityCheck(sqlite3* db) {
  std::string answer;
  ConnectionResult result = PragmaText(db, "PRAGMA integrity_check", "integrity check", answer);
  if (result.outcome != ConnectionOutcome::Ready) return result;
  if (answer != "ok") return {ConnectionOutcome::Damaged, "integrity check: " + OneLine(answer)};
  return Ready();
}

ConnectionResult ReadUserVersion(sqlite3* db, int& version) {
  std::string answer;
  ConnectionResult result = PragmaText(db, "PRAGMA user_version", "reading the schema version", answer);
  if (result.outcome == ConnectionOutcome::Ready) version = std::stoi(answer);
  return result;
}

// Brings the file up to kSchemaVersion. Runs inside BEGIN IMMEDIATE and re-reads the version
// there, so two copies starting together migrate once.
ConnectionResult Migrate(sqlite3* db) {
  int version = 0;
  ConnectionResult result = ReadUserVersion(db, version);
  if (result.outcome != ConnectionOutcome::Ready) return result;
  if (version > SettingsConnection::kSchemaVersion) {
    Log::Info("Settings file was written by a newer version (schema " + std::to_string(version) + "); using it as is");
  }
  if (version >= SettingsConnection::kSchemaVersion) return Ready();

  result = Exec(db, "BEGIN IMMEDIATE", "starting the schema update");
  if (result.outcome != ConnectionOutcome::Ready) return result;
  result = ReadUserVersion(db, version);
  if (result.outcome == ConnectionOutcome::Ready && version < 1) {
    const std::string create =
        "CREATE TABLE IF NOT EXISTS" + std::string(kSettingsTableSql.substr(std::string_view("CREATE TABLE").size()));
    result = Exec(db, create.c_str(), "creating the settings table");
  }
  if (result.outcome == ConnectionOutcome::Ready && version < SettingsConnection::kSchemaVersion) {
    const std::string setVersion = "PRAGMA user_version = " + std::to_string(SettingsConnection::kSchemaVersion);
    result = Exec(db, setVersion.c_str(), "recording the schema version");
  }
  if (result.outcome == ConnectionOutcome::Ready) result = Exec(db, "COMMIT", "saving the schema update");
  if (result.outcome != ConnectionOutcome::Ready && sqlite3_get_autocommit(db) == 0) {
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return result;
}

ConnectionResult Prepare(sqlite3* db, const char* sql, SqliteStatement& out) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  out.reset(raw);
  if (rc == SQLITE_OK) return Ready();
  // A database whose settings table has another shape is no settings file we can use.
  if ((rc & 0xff) == SQLITE_ERROR) {
    return {ConnectionOutcome::Damaged, std::string("not a settings table: ") + sqlite3_errmsg(db)};
  }
  return FromError(rc, db, "preparing statements");
}

}  // namespace

SettingsConnection::~SettingsConnection() = default;

std::string SettingsConnection::LastError() const { return sqlite3_errmsg(db_.get()); }

ConnectionResult SettingsConnection::Open(const fs::path& file, std::unique_ptr<SettingsConnection>& out) {
  std::unique_ptr<SettingsConnection> connection(new SettingsConnection());
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(SqlitePath(file).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  connection->db_.reset(raw);  // SQLite hands back a handle even when opening fails
  if (rc != SQLITE_OK) return FromError(rc, raw, "opening");
  sqlite3* db = raw;
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
  // The file is the player's: nothing in its schema may call functions with side effects.
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int*>(nullptr));
  // Until the file passes its checks, closing must not checkpoint a WAL into it: a damaged file
  // is kept exactly as found.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  // SQLite falls back to reading a file it may not write; every save would then fail.
  if (sqlite3_db_readonly(db, "main") == 1) return {ConnectionOutcome::Failed, "the file is read-only"};

  // Everything that judges the file runs before anything that could change it (the switch to
  // WAL rewrites the header), so a refused file is kept byte for byte.
  ConnectionResult result = IntegrityCheck(db);
  if (result.outcome != ConnectionOutcome::Ready) return result;
  int version = 0;
  result = ReadUserVersion(db, version);
  if (result.outcome != ConnectionOutcome::Ready) return result;
  std::string problem;
  const int schemaRc = CheckSettingsSchema(db, version, problem);
  if (schemaRc != SQLITE_OK) return FromError(schemaRc, db, "reading the schema");
  if (!problem.empty()) return {ConnectionOutcome::Damaged, "not a settings file the game wrote: " + problem};

  std::string mode;
  result = PragmaText(db, "PRAGMA journal_mode=WAL", "switching to WAL", mode);
  if (result.outcome != ConnectionOutcome::Ready) return result;
  if (mode != "wal") Log::Warning("Settings file " + file.string() + " runs in journal mode '" + mode + "', not WAL");
  result = Exec(db, "PRAGMA synchronous=FULL", "setting synchronous=FULL");
  if (result.outcome != ConnectionOutcome::Ready) return result;

  result = Migrate(db);
  if (result.outcome != ConnectionOutcome::Ready) return result;

  const struct {
    const char* sql;
    SqliteStatement& slot;
  } statements[] = {
      {"SELECT kind, int_value, text_value FROM settings WHERE key = ?1", connection->select_},
      {kSettingsUpsertSql, connection->upsert_},
      {"DELETE FROM settings WHERE key = ?1", connection->erase_},
      {"DELETE FROM settings", connection->eraseAll_},
      {"BEGIN IMMEDIATE", connection->begin_},
      {"COMMIT", connection->commit_},
      {"ROLLBACK", connection->rollback_},
  };
  for (const auto& statement : statements) {
    result = Prepare(db, statement.sql, statement.slot);
    if (result.outcome != ConnectionOutcome::Ready) return result;
  }

  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
  sqlite3_busy_timeout(db, kSaveBusyWaitMs);
  out = std::move(connection);
  return Ready();
}

}  // namespace engine
