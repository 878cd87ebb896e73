#pragma once
// The game's persistent settings: small int and string values by key, in an SQLite file in the
// player's data folder. Every write is durable when it returns (WAL, synchronous=FULL, one
// transaction per write unless a batch is open), so a crash or power cut never loses a saved
// setting. While another program holds the file's write lock, a write waits a few milliseconds
// at most and then fails as busy, so a save never freezes the game; nothing is corrupted. A
// damaged file is kept aside as found and the store starts with whatever could still be read
// from it.
// Cost: a read is one cached indexed SELECT (microseconds); a write is a transaction with an
// fsync (around a millisecond on an SSD); a batch pays one fsync for all its writes.
// A store is used from one thread at a time; two threads should each open their own.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/settings/data_dir.h"

namespace engine {

class SettingsConnection;

class SettingsStore {
 public:
  // Groups several writes into one transaction: all of them land or none. Every write made
  // through the store while a batch is open joins it. A second BeginBatch while one is open joins
  // the open one: the writes land when every open batch has committed, and are all rolled back if
  // any of them ends without Commit(). A batch must end before its store is destroyed.
  class Batch {
   public:
    Batch(Batch&& other) noexcept;
    Batch& operator=(Batch&& other) noexcept;
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends without Commit(): rolls back.
    ~Batch();

    // Makes the batch's writes durable (for a nested batch: once the outermost commits too).
    // A failure is logged and leaves nothing written. Calling it again does nothing. Returns
    // false when the writes are lost: the outermost commit failed, or (nested) a write in the
    // transaction already failed. True from a nested batch means "nothing failed yet".
    bool Commit();

   private:
    friend class SettingsStore;
    explicit Batch(SettingsStore* store) : store_(store) {}
    SettingsStore* store_;
  };

  // How the latest transaction to end went: a write outside a batch, or the outermost batch.
  struct WriteOutcome {
    bool ok = true;
    bool diskFull = false;  // the disk (or the file-size limit) refused the write
    bool busy = false;      // another program held the file's write lock: worth trying again soon
    std::string error;      // SQLite's words, for log lines; empty when ok
  };

  // A value as it lies in the file, for readers that make sense of hand-edited or foreign rows.
  struct StoredValue {
    int kind = 0;                          // as stored: 1 int, 2 text, anything else is no writer's
    std::optional<std::string> intValue;   // the int_value column in SQLite's text form; none for NULL
    bool intValueIsInteger = false;        // the int_value column holds an integer
    std::optional<std::string> textValue;  // the text_value column; none for NULL
  };

  // Opens or creates the settings file (and its folder). A file that is not a database, fails its
  // integrity check, or whose schema is not exactly the game's is kept as found under
  // "<name>.damaged-<YYYYMMDD-HHMMSS>" with its -wal/-shm companions, and a new file holding
  // every row the damaged copy still yields replaces it in one rename (settings_recovery.h); one
  // warning line says where the old file went and how many keys were recovered. A start killed
  // during that recovers again from the same kept copy, and a kept copy that yields more keys
  // than a file not written since it was made is recovered again too. Throws std::runtime_error
  // when the file can be neither opened nor recovered (unwritable folder or file, full disk,
  // locked by another program).
  // Cost: a few stat calls and the integrity and schema checks (well under a millisecond for a
  // healthy file, bench/settings_open_bench); a recovery adds its salvage and four fsyncs.
  [[nodiscard]] static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);

  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;
  ~SettingsStore();

  // The value, or `defaultValue` when the key is missing, holds the other kind, or cannot be read
  // (the failure is logged). Never throws.
  [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // Replaces the key's value and kind. Durable on return (or on the batch's Commit). A failed
  // write (disk full, locked too long) is logged and leaves the old value; never throws.
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);

  [[nodiscard]] bool HasKey(std::string_view key) const;
  // The row as stored, or nothing when the key is missing or cannot be read (logged).
  [[nodiscard]] std::optional<StoredValue> Lookup(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Starts a batch, or joins the open one. If the transaction cannot start (the other copy
  // holds the file too long) that is logged and the batch's writes are dropped.
  [[nodiscard]] Batch BeginBatch();
  [[nodiscard]] bool InBatch() const { return batchDepth_ > 0; }
  [[nodiscard]] const WriteOutcome& LastWrite() const { return lastWrite_; }

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  // The kept copy of the damaged file Open() recovered from, if it recovered.
  [[nodiscard]] std::optional<std::filesystem::path> MovedAsideFrom() const { return movedAside_; }
  // How many keys were recovered from that copy into this store (0 when none).
  [[nodiscard]] int RecoveredKeys() const { return recoveredKeys_; }

 private:
  enum class WriteOp { SetInt, SetString, Delete, DeleteAll };

  SettingsStore(std::filesystem::path path, std::unique_ptr<SettingsConnection> connection,
                std::optional<std::filesystem::path> movedAside, int recoveredKeys);

  void Write(WriteOp op, std::string_view key, int intValue, std::string_view text);
  [[nodiscard]] int RunWriteStatement(WriteOp op, std::string_view key, int intValue, std::string_view text);
  void RollbackIfOpen();
  bool EndBatch(bool committed);
  void NoteFailure();

  std::filesystem::path path_;
  std::optional<std::filesystem::path> movedAside_;
  int recoveredKeys_ = 0;
  WriteOutcome lastWrite_;
  std::unique_ptr<SettingsConnection> connection_;
  int batchDepth_ = 0;           // open Batch objects
  bool batchFailed_ = false;     // a write in the open batch failed: the rest are dropped
  bool batchAbandoned_ = false;  // a batch ended without Commit(): the whole transaction rolls back
};

}  // namespace engine
