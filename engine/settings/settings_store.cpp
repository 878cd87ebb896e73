/*
 * Opens the settings file, recovering it when it is damaged, and serves reads and writes over one
 * connection. Open clears leftovers, looks for a recovery cut short, checks the file and last
 * compares it with the kept damaged copies, so a store is built only around a connection that
 * passed its check. Reads log errors and fall back to a default or an empty answer; writes go
 * through Write, which leaves its outcome in lastWrite_ instead of returning it. The batch depth
 * and its two flags decide whether Write runs a transaction of its own or joins the one BeginBatch
 * opened.
 */
#include "engine/settings/settings_store.h"

#include <cerrno>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/settings/damaged_file.h"
#include "engine/settings/settings_connection.h"
#include "engine/settings/settings_recovery.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
bool StepOk(int rc) { return rc == SQLITE_DONE || rc == SQLITE_ROW; }

bool Run(sqlite3_stmt* statement) {
  StatementUse use(statement);
  return StepOk(use.Step());
}

std::string Quoted(std::string_view key) {
  std::string out = "'";
  out.append(key);
  out += "'";
  return out;
}
}  // namespace

// ---- Opening ----

namespace {
std::unique_ptr<SettingsConnection> OpenRecovered(const fs::path& file, const Recovery& recovery) {
  std::unique_ptr<SettingsConnection> connection;
  const ConnectionResult result = SettingsConnection::Open(file, connection);
  if (result.outcome != ConnectionOutcome::Ready) {
    throw std::runtime_error("Cannot open the recovered settings file " + file.string() + " (" + result.reason +
                             "); the damaged one is kept at " + recovery.kept.string());
  }
  return connection;
}

std::string KeysText(int keys) { return std::to_string(keys) + (keys == 1 ? " key" : " keys"); }
}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const fs::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);  // a failure shows up below
  RemoveRecoveryLeftovers(file);

  const auto recover = [&file](const std::string& why) {
    Recovery recovery;
    try {
      recovery = RecoverInPlace(file);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error("The settings file " + file.string() + " is damaged (" + why + ") and " + e.what());
    }
    std::unique_ptr<SettingsConnection> connection = OpenRecovered(file, recovery);
    Log::Warning("Settings file " + file.string() + " was damaged (" + why + "); kept it as " + recovery.kept.string() +
                 " and recovered " + KeysText(recovery.keys) + " from it");
    return std::unique_ptr<SettingsStore>(new SettingsStore(file, std::move(connection), recovery.kept, recovery.keys));
  };

  // A start killed while it recovered left the damaged file under its kept name as well: the
  // kept copy holds its log too, so the rows come from there and the file alone is not judged.
  if (KeptCopySharingFile(file)) return recover("an earlier recovery of it was cut short");

  // This and the companion list are taken before the open, which can itself create companions or
  // change dates. The date feeds the comparison with kept copies; the list tells new companions
  // from those already there.
  const std::optional<std::int64_t> lastWritten = LastWritten(file);
  const CompanionsPresent companions = PresentCompanions(file);
  std::unique_ptr<SettingsConnection> connection;
  const ConnectionResult first = SettingsConnection::Open(file, connection);
  // A file that is locked or cannot be read may be intact, so this outcome stops the start instead
  // of going into recovery, which would replace the file.
  if (first.outcome == ConnectionOutcome::Failed) {
    throw std::runtime_error("Cannot open the settings file " + file.string() + " (" + first.reason + ")");
  }
  if (first.outcome == ConnectionOutcome::Damaged) {
    RemoveCompanions(file, companions);  // the ones the check itself made: the file is kept as found
    return recover(first.reason);
  }

  std::optional<Recovery> again;
  try {
    again = RecoverFromRicherCopy(file, lastWritten, connection);
  } catch (const std::runtime_error& e) {
    Log::Error("Settings: could not recover a kept copy again: " + std::string(e.what()));
    // A failed second recovery is not fatal, because the file itself had opened as Ready and the
    // store can go on with it. The connection is gone when the attempt failed after closing it,
    // hence the reopen.
    if (!connection) {
      const ConnectionResult reopened = SettingsConnection::Open(file, connection);
      if (reopened.outcome != ConnectionOutcome::Ready)
        throw std::runtime_error("Cannot reopen the settings file " + file.string() + " (" + reopened.reason + ")");
    }
  }
  if (!again) return std::unique_ptr<SettingsStore>(new SettingsStore(file, std::move(connection), std::nullopt, 0));
  connection = OpenRecovered(file, *again);
  Log::Warning("Settings file " + file.string() + " held fewer keys than the damaged copy " + again->kept.string() +
               " kept before it; recovered " + KeysText(again->keys) + " from that copy");
  return std::unique_ptr<SettingsStore>(new SettingsStore(file, std::move(connection), again->kept, again->keys));
}

SettingsStore::SettingsStore(fs::path path, std::unique_ptr<SettingsConnection> connection,
                             std::optional<fs::path> movedAside, int recoveredKeys)
    : path_(std::move(path)),
      movedAside_(std::move(movedAside)),
      recoveredKeys_(recoveredKeys),
      connection_(std::move(connection)) {}

SettingsStore::~SettingsStore() {
  if (batchDepth_ > 0) Log::Error("Settings store closed with a batch still open; its writes are dropped");
  // Closing the connection rolls back whatever is still open.
}

// ---- Reading ----

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  StatementUse use(connection_->Select());
  if (use.BindText(1, key) != SQLITE_OK) return defaultValue;
  const int rc = use.Step();
  if (rc == SQLITE_DONE) return defaultValue;
  if (rc != SQLITE_ROW) {
    Log::Error("Settings: could not read " + Quoted(key) + ": " + connection_->LastError());
    return defaultValue;
  }
  // A key stored as text is not converted; it reads as if it were absent.
  if (sqlite3_column_int(use.Get(), 0) != static_cast<int>(SettingKind::Int)) return defaultValue;
  // Only ints are written, but the file is the player's: clamp rather than wrap a hand-edited value.
  const sqlite3_int64 value = sqlite3_column_int64(use.Get(), 1);
  // For example, 3000000000 in the file reads as 2147483647.
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  StatementUse use(connection_->Select());
  if (use.BindText(1, key) != SQLITE_OK) return std::string(defaultValue);
  const int rc = use.Step();
  if (rc == SQLITE_DONE) return std::string(defaultValue);
  if (rc != SQLITE_ROW) {
    Log::Error("Settings: could not read " + Quoted(key) + ": " + connection_->LastError());
    return std::string(defaultValue);
  }
  if (sqlite3_column_int(use.Get(), 0) != static_cast<int>(SettingKind::Text)) return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.Get(), 2));
  // A NULL text under the text kind reads as empty, not as the default.
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(use.Get(), 2)));
}

// Any kind counts, so this can be true for a key whose GetInt returns the default because it holds
// text.
bool SettingsStore::HasKey(std::string_view key) const {
  StatementUse use(connection_->Select());
  if (use.BindText(1, key) != SQLITE_OK) return false;
  const int rc = use.Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Log::Error("Settings: could not read " + Quoted(key) + ": " + connection_->LastError());
  }
  return rc == SQLITE_ROW;
}

std::optional<SettingsStore::StoredValue> SettingsStore::Lookup(std::string_view key) const {
  StatementUse use(connection_->Select());
  if (use.BindText(1, key) != SQLITE_OK) return std::nullopt;
  const int rc = use.Step();
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) Log::Error("Settings: could not read " + Quoted(key) + ": " + connection_->LastError());
    return std::nullopt;
  }
  sqlite3_stmt* row = use.Get();
  const auto column = [row](int i) -> std::optional<std::string> {
    if (sqlite3_column_type(row, i) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, i));
    if (text == nullptr) return std::string();
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, i)));
  };
  StoredValue value;
  value.kind = sqlite3_column_int(row, 0);
  // The type is read before `column(1)` asks for text, since that conversion leaves a later type
  // query undefined. An integer 7 gives true and the text 7; a stored word such as abc gives false
  // and abc.
  value.intValueIsInteger = sqlite3_column_type(row, 1) == SQLITE_INTEGER;
  value.intValue = column(1);
  value.textValue = column(2);
  return value;
}

// ---- Writing ----

void SettingsStore::SetInt(std::string_view key, int value) { Write(WriteOp::SetInt, key, value, {}); }
void SettingsStore::SetString(std::string_view key, std::string_view value) {
  Write(WriteOp::SetString, key, 0, value);
}
void SettingsStore::DeleteKey(std::string_view key) { Write(WriteOp::Delete, key, 0, {}); }
void SettingsStore::DeleteAll() { Write(WriteOp::DeleteAll, {}, 0, {}); }

int SettingsStore::RunWriteStatement(WriteOp op, std::string_view key, int intValue, std::string_view text) {
  switch (op) {
    case WriteOp::SetInt:
    case WriteOp::SetString: {
      StatementUse use(connection_->Upsert());
      const bool isInt = op == WriteOp::SetInt;
      int rc = use.BindText(1, key);
      if (rc == SQLITE_OK) rc = use.BindInt(2, static_cast<int>(isInt ? SettingKind::Int : SettingKind::Text));
      if (rc == SQLITE_OK) rc = isInt ? use.BindInt(3, intValue) : use.BindText(4, text);
      return rc == SQLITE_OK ? use.Step() : rc;
    }
    case WriteOp::Delete: {
      StatementUse use(connection_->Erase());
      const int rc = use.BindText(1, key);
      return rc == SQLITE_OK ? use.Step() : rc;
    }
    case WriteOp::DeleteAll: {
      StatementUse use(connection_->EraseAll());
      return use.Step();
    }
  }
  return SQLITE_MISUSE;
}

// Outside a batch each write is its own transaction of begin, statement and commit, so success
// means it was committed. Inside one the transaction belongs to the batch and only the statement
// runs; after the first failure, later writes return at once.
void SettingsStore::Write(WriteOp op, std::string_view key, int intValue, std::string_view text) {
  const bool inBatch = batchDepth_ > 0;
  if (inBatch && batchFailed_) return;  // the batch is lost already and will roll back whole

  const auto fail = [&](std::string_view stage) {
    std::string line = "Settings: ";
    line += op == WriteOp::DeleteAll ? "deleting all settings"
            : op == WriteOp::Delete  ? "deleting " + Quoted(key)
                                     : "writing " + Quoted(key);
    line += " failed";
    line += stage;
    line += ": " + connection_->LastError();  // read before a rollback replaces it
    // This too has to come before the rollback, since it reads the same error state.
    NoteFailure();
    if (inBatch) {
      batchFailed_ = true;
      line += "; the rest of this batch is dropped";
    } else {
      RollbackIfOpen();
    }
    Log::Error(line);
  };

  if (!inBatch && !Run(connection_->Begin())) return fail(" (could not lock the file)");
  if (!StepOk(RunWriteStatement(op, key, intValue, text))) return fail("");
  if (!inBatch && !Run(connection_->Commit())) return fail(" (saving)");
  // Within a batch a statement that worked is not saved yet, so success is recorded at the
  // outermost commit instead.
  if (!inBatch) lastWrite_ = {};
}

void SettingsStore::NoteFailure() {
  // SQLite can put detail above the low byte: 517 is a kind of busy, and 517 & 0xff gives 5,
  // SQLITE_BUSY.
  const int primary = sqlite3_errcode(connection_->Db()) & 0xff;
  const int systemError = sqlite3_system_errno(connection_->Db());
  lastWrite_.ok = false;
  // A full disk can also surface as an I/O error, so the system's error number is consulted beside
  // SQLite's code.
  lastWrite_.diskFull = primary == SQLITE_FULL || systemError == ENOSPC || systemError == EFBIG;
  lastWrite_.busy = primary == SQLITE_BUSY;
  lastWrite_.error = connection_->LastError();
}

void SettingsStore::RollbackIfOpen() {
  // Some errors (disk full, I/O) have SQLite roll back by itself; a second ROLLBACK would fail.
  if (sqlite3_get_autocommit(connection_->Db()) != 0) return;
  if (!Run(connection_->Rollback())) Log::Error("Settings: rollback failed: " + connection_->LastError());
}

// ---- Batches ----

SettingsStore::Batch SettingsStore::BeginBatch() {
  // Only the outermost batch opens a transaction; nested ones join it through the depth count.
  if (batchDepth_ == 0 && !Run(connection_->Begin())) {
    Log::Error("Settings: could not start a batch (" + connection_->LastError() + "); its writes are dropped");
    NoteFailure();
    // A batch that could not start still goes to the caller: this flag makes Write skip its
    // writes, and the outermost end returns false.
    batchFailed_ = true;
  }
  ++batchDepth_;
  return Batch(this);
}

// Nested batches share one transaction, so one dropped inner batch undoes everything. At depth 2
// its end sets the abandoned flag and leaves depth 1; the outer Commit then reaches 0, finds the
// flag, rolls back and returns false.
bool SettingsStore::EndBatch(bool committed) {
  if (!committed) batchAbandoned_ = true;
  // True from an inner end means only that no write has failed so far; nothing is saved until the
  // depth reaches 0.
  if (--batchDepth_ > 0) return !batchFailed_;
  const bool failed = batchFailed_;
  const bool keep = !batchFailed_ && !batchAbandoned_;
  batchFailed_ = false;
  batchAbandoned_ = false;
  if (keep) {
    if (Run(connection_->Commit())) {
      lastWrite_ = {};
      return true;
    }
    NoteFailure();
    Log::Error("Settings: saving a batch of writes failed: " + connection_->LastError());
  } else if (!failed) {
    lastWrite_ = {};  // abandoned on purpose: nothing went wrong with the disk
  }
  // A commit that fails as busy leaves the transaction open, so it has to be ended here, or the
  // next BEGIN would be refused.
  RollbackIfOpen();
  return false;
}

// The source gives up its store, so the pair lowers the depth once, not twice.
SettingsStore::Batch::Batch(Batch&& other) noexcept : store_(std::exchange(other.store_, nullptr)) {}

SettingsStore::Batch& SettingsStore::Batch::operator=(Batch&& other) noexcept {
  if (this != &other) {
    if (store_ != nullptr) store_->EndBatch(false);
    store_ = std::exchange(other.store_, nullptr);
  }
  return *this;
}

// A Batch still holding its store was not committed, so leaving scope by an early return or an
// exception drops its writes. The store has to outlive it.
SettingsStore::Batch::~Batch() {
  if (store_ != nullptr) store_->EndBatch(false);
}

// The pointer is cleared before the end runs, so the destructor cannot end the batch again. With
// no store held, after an earlier Commit or a move, the call does nothing and returns true.
bool SettingsStore::Batch::Commit() {
  if (store_ == nullptr) return true;
  return std::exchange(store_, nullptr)->EndBatch(true);
}

}  // namespace engine
