#pragma once
// Moving a damaged settings file out of the way without losing it: the file and its SQLite
// companions (-wal, -shm, -journal) are renamed beside it, never deleted or overwritten.
// Cost: a few stat and rename calls.
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// "<file>.damaged-YYYYMMDD-HHMMSS" for the local time `when`.
[[nodiscard]] std::filesystem::path DamagedCopyName(const std::filesystem::path& file, std::time_t when);

// Renames `file` (and whichever companions exist) to DamagedCopyName(file, now), with "-2", "-3"...
// appended when that name is taken. Returns the new path of the main file, or nothing with the
// reason in `error`. The companions keep their suffix ("...-HHMMSS-wal") so SQLite can still open
// the kept copy as it was.
[[nodiscard]] std::optional<std::filesystem::path> MoveDamagedFileAside(const std::filesystem::path& file,
                                                                        std::string& error);

}  // namespace engine
