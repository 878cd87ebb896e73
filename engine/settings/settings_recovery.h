#pragma once
// Recovering the settings file in one step that cannot be left half done: the rows go into a new
// file beside the old one, which is synced and then renamed over it, while the damaged file is
// kept as found under its own name. A crash at any moment leaves the damaged file (recovered
// again at the next start, from the same kept copy) or the recovered one, never an empty file.
// Internal to engine/settings.
// Cost: a salvage read of the damaged file (settings_salvage.h), one written file, four fsyncs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/settings/sqlite_statement.h"

namespace engine {

class SettingsConnection;

struct Recovery {
  std::filesystem::path kept;  // the damaged copy the rows came from
  int keys = 0;                // how many keys the recovered file holds
};

// Writes `rows` (a database holding the settings table) as a new file beside `file`, syncs it,
// removes `file`'s companions (the caller has kept or checkpointed them) and renames the new
// file over `file`. False with the reason in `error` when it could not; `file` is untouched then.
[[nodiscard]] bool ReplaceWithRows(const std::filesystem::path& file, sqlite3* rows, std::string& error);

// For a `file` found damaged, or found to be its own kept copy (a recovery cut short): keeps it
// as found, salvages what it holds and puts the recovered file in its place. Throws
// std::runtime_error with a sentence for the log when that cannot be done.
[[nodiscard]] Recovery RecoverInPlace(const std::filesystem::path& file);

// A kept copy made no earlier than `file` was last written (give or take a few seconds: the
// fresh file made right after the copy) that yields more keys than `current` holds was never
// recovered in full (a start killed while it recovered, by an older game). Its rows, with the
// keys only `current` has, are put in `file`'s place; `current` is closed for that, and reopened
// by the caller. `lastWritten` is the newest change time of `file` or its WAL before it was
// opened (LastWritten: nothing when there was no file). Returns nothing when no copy is worth it;
// throws std::runtime_error when one was and the file could not be replaced.
[[nodiscard]] std::optional<Recovery> RecoverFromRicherCopy(const std::filesystem::path& file,
                                                            std::optional<std::int64_t> lastWritten,
                                                            std::unique_ptr<SettingsConnection>& current);

// The newest modification time (nanoseconds) of `file` and its WAL, or nothing without a file.
[[nodiscard]] std::optional<std::int64_t> LastWritten(const std::filesystem::path& file);

// Removes what a recovery cut short may have left beside `file` (an unfinished new file, a
// scratch copy); the damaged file and its kept copies stay.
void RemoveRecoveryLeftovers(const std::filesystem::path& file);

}  // namespace engine
