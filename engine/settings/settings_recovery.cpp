/*
 * Moves the rows of a damaged settings file into a new file, and decides whether an older damaged
 * copy deserves another reading. RecoverInPlace and RecoverFromRicherCopy both get their rows as
 * an in-memory database from the salvage and pass it to ReplaceWithRows, which swaps them in by a
 * rename. The helpers report trouble through return values and an error text; the two recovery
 * functions turn a failed replacement into an exception. Nothing is remembered between calls, so
 * the choice rests on what the folder holds: dates, names and key counts.
 */
#include "engine/settings/settings_recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <system_error>

#include "engine/settings/damaged_file.h"
#include "engine/settings/settings_connection.h"
#include "engine/settings/settings_salvage.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// How much later than its kept copy a file may be dated and still be the fresh file made right
// after the copy (the old recovery took well under a second between the two).
constexpr std::int64_t kFreshFileSlackNs = std::int64_t{5} * 1000 * 1000 * 1000;

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }
fs::path NewFileFor(const fs::path& file) { return WithSuffix(file, ".recovering"); }

std::int64_t Nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1000 * 1000 * 1000 + time.tv_nsec;
}

// When the copy was made: a link or a rename changes a file's status time, not its contents'.
// A folder copied back from a backup has every status time new, so the time in the copy's name
// (to the second) bounds it too.
std::optional<std::int64_t> MadeAt(const fs::path& copy) {
  struct stat info {};
  if (::stat(copy.c_str(), &info) != 0) return std::nullopt;
  std::int64_t made = Nanoseconds(info.st_ctim);
  const std::string name = copy.filename().string();
  const std::size_t stamp = name.find(".damaged-");
  std::tm local{};
  if (stamp != std::string::npos && ::strptime(name.c_str() + stamp, ".damaged-%Y%m%d-%H%M%S", &local) != nullptr) {
    local.tm_isdst = -1;
    const std::time_t named = std::mktime(&local);
    // The name keeps whole seconds, so one is added before comparing: a copy made at second 10.7
    // is named 10, is bounded by 11 and keeps its own 10.7. After a restore the status time is far
    // later, and 11 wins.
    if (named != -1) made = std::min(made, (static_cast<std::int64_t>(named) + 1) * 1000 * 1000 * 1000);
  }
  return made;
}

bool SyncFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

bool WriteNewFile(const fs::path& target, sqlite3* rows, std::string& error) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SqliteDb db(raw);
  // A rollback journal keeps the new file complete by itself; in WAL mode rows could sit in a log
  // under the old name, which the rename would leave behind.
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(raw, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(raw, "main", rows, "main");
    if (backup == nullptr) {
      rc = sqlite3_errcode(raw);
    } else {
      const int stepped = sqlite3_backup_step(backup, -1);
      rc = sqlite3_backup_finish(backup);
      // Finish does not report a step that met a busy or locked database, so the step's own result
      // takes over whenever it is not done.
      if (stepped != SQLITE_DONE) rc = stepped;
    }
  }
  if (rc != SQLITE_OK) {
    error = "could not write " + target.string() + ": " + (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    return false;
  }
  db.reset();
  if (!SyncFile(target)) {
    error = "could not sync " + target.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

int CountKeys(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &raw, nullptr) != SQLITE_OK) return -1;
  SqliteStatement statement(raw);
  return sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int(raw, 0) : -1;
}

// Adds the keys of `current` that `into` lacks.
bool AddMissingKeys(sqlite3* current, sqlite3* into) {
  sqlite3_stmt* rawRead = nullptr;
  sqlite3_stmt* rawAdd = nullptr;
  sqlite3_prepare_v2(current, "SELECT key, kind, int_value, text_value FROM settings", -1, &rawRead, nullptr);
  SqliteStatement read(rawRead);
  // IGNORE keeps the row already in `into`: for a key both hold, the salvaged value stays and the
  // one from `current` is passed over.
  sqlite3_prepare_v2(into, "INSERT OR IGNORE INTO settings(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4)",
                     -1, &rawAdd, nullptr);
  SqliteStatement add(rawAdd);
  if (rawRead == nullptr || rawAdd == nullptr) return false;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(rawRead)) == SQLITE_ROW) {
    StatementUse use(rawAdd);
    for (int i = 0; i < 4; ++i) sqlite3_bind_value(rawAdd, i + 1, sqlite3_column_value(rawRead, i));
    if (use.Step() != SQLITE_DONE) return false;
  }
  return rc == SQLITE_DONE;
}

}  // namespace

std::optional<std::int64_t> LastWritten(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  std::int64_t newest = Nanoseconds(info.st_mtim);
  // In WAL mode recent saves may be only in the log, so the main file's date alone could make the
  // settings look older than they are.
  if (::stat(WithSuffix(file, "-wal").c_str(), &info) == 0) newest = std::max(newest, Nanoseconds(info.st_mtim));
  return newest;
}

void RemoveRecoveryLeftovers(const fs::path& file) {
  const fs::path leftovers[] = {NewFileFor(file), FolderOf(file) / ".settings-salvage.db"};
  for (const fs::path& leftover : leftovers) {
    std::error_code ec;
    fs::remove(leftover, ec);
    RemoveCompanions(leftover);
  }
}

// The order matters: the new file is complete and synced before the old one's companions go, and
// only then does the rename swap it in. Each failure up to the rename clears the unfinished file.
bool ReplaceWithRows(const fs::path& file, sqlite3* rows, std::string& error) {
  const fs::path fresh = NewFileFor(file);
  RemoveRecoveryLeftovers(file);
  if (!WriteNewFile(fresh, rows, error)) {
    RemoveRecoveryLeftovers(file);
    return false;
  }
  // A log or journal left beside the new file would be replayed into it.
  if (!RemoveCompanions(file)) {
    error = "could not remove the companions of " + file.string();
    RemoveRecoveryLeftovers(file);
    return false;
  }
  if (::rename(fresh.c_str(), file.c_str()) != 0) {
    error = "could not rename " + fresh.string() + " to " + file.string() + ": " + std::strerror(errno);
    RemoveRecoveryLeftovers(file);
    return false;
  }
  if (!SyncFolder(FolderOf(file))) {
    error = "could not sync the folder " + FolderOf(file).string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// The salvage reads the kept copy, so nothing is replaced before that copy exists. Finding no rows
// is not a failure: the result is an empty settings table and 0 keys.
Recovery RecoverInPlace(const fs::path& file) {
  std::string error;
  const std::optional<fs::path> kept = KeepDamagedCopy(file, error);
  if (!kept) throw std::runtime_error("the damaged file could not be kept aside: " + error);
  const SalvagedSettings salvage = SalvageSettings(*kept, FolderOf(file));
  if (!salvage.rows) throw std::runtime_error("no memory to read the damaged file; it is kept at " + kept->string());
  if (!ReplaceWithRows(file, salvage.rows.get(), error))
    throw std::runtime_error(error + "; the damaged file is kept at " + kept->string());
  return {*kept, salvage.keys};
}

std::optional<Recovery> RecoverFromRicherCopy(const fs::path& file, std::optional<std::int64_t> lastWritten,
                                              std::unique_ptr<SettingsConnection>& current) {
  std::optional<fs::path> richest;
  SalvagedSettings best;
  // Minus two means not counted yet, so the count runs only once a copy passes the date test;
  // minus one is CountKeys failing.
  int currentKeys = -2;
  for (const fs::path& copy : DamagedCopiesOf(file)) {
    const std::optional<std::int64_t> made = MadeAt(copy);
    // With a copy made at second 100, a file last written at 103 passes, being within 105; one
    // written at 110 counts as saved since, and the copy is skipped. Without `lastWritten` the
    // date excludes nothing.
    if (!made || (lastWritten && *lastWritten > *made + kFreshFileSlackNs)) continue;
    if (currentKeys == -2) currentKeys = CountKeys(current->Db());
    if (currentKeys < 0) return std::nullopt;  // the file cannot be counted: leave it be
    SalvagedSettings salvage = SalvageSettings(copy, FolderOf(file));
    // Strictly more is required, so a tie keeps the earlier choice: with 3 keys in `current`,
    // copies of 3, 6 and 6 keys leave the first 6.
    if (salvage.rows && salvage.keys > std::max(currentKeys, best.keys)) {
      best = std::move(salvage);
      richest = copy;
    }
  }
  if (!richest) return std::nullopt;

  if (!AddMissingKeys(current->Db(), best.rows.get()))
    throw std::runtime_error("could not read " + file.string() + " to add it to the rows of " + richest->string());
  // Everything the log holds goes into the file before the log is removed.
  if (sqlite3_exec(current->Db(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error("could not fold the log of " + file.string() + " into it: " + current->LastError());
  // From here on `current` is null, even when a throw follows; its keys had to be read before
  // this.
  current.reset();
  std::error_code ec;
  // A checkpoint held up by another connection can still return SQLITE_OK, so the log's size is
  // checked as well; a missing or empty log passes.
  const fs::path log = WithSuffix(file, "-wal");
  if (fs::exists(log, ec) && fs::file_size(log, ec) > 0)
    throw std::runtime_error("the log of " + file.string() + " could not be folded into it");
  std::string error;
  if (!ReplaceWithRows(file, best.rows.get(), error)) throw std::runtime_error(error);
  // Counted again because the merge may have added rows: a copy with 6 keys and 1 found only in
  // `current` gives 7.
  return Recovery{*richest, CountKeys(best.rows.get())};
}

}  // namespace engine
