#pragma once
// Keeping a damaged settings file as it was found: the file and its SQLite companions (-wal,
// -shm, -journal) get a second name beside it, a hard link where the file system has them (the
// bytes are never copied or touched) or a synced copy where it has not. Nothing is deleted or
// overwritten. Cost: a few stat, link and fsync calls.
#include <array>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The suffixes of the files SQLite keeps beside a database.
inline constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

[[nodiscard]] std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix);

// "<file>.damaged-YYYYMMDD-HHMMSS" for the local time `when`.
[[nodiscard]] std::filesystem::path DamagedCopyName(const std::filesystem::path& file, std::time_t when);

// Gives `file` and whichever companions exist a kept name: DamagedCopyName(file, now), with
// "-2", "-3"... appended when that name is taken. A kept copy that already is `file` (the same
// inode: a recovery cut short after its first step) is taken up and completed instead. The
// companions keep their suffix ("...-HHMMSS-wal") so SQLite opens the kept copy as it was. The
// folder is synced. Returns the kept main file, or nothing with the reason in `error`.
[[nodiscard]] std::optional<std::filesystem::path> KeepDamagedCopy(const std::filesystem::path& file,
                                                                   std::string& error);

// The kept copy that is `file` itself (the same inode), if there is one.
[[nodiscard]] std::optional<std::filesystem::path> KeptCopySharingFile(const std::filesystem::path& file);

// Every kept copy of `file` in its folder (main files only, not their companions).
[[nodiscard]] std::vector<std::filesystem::path> DamagedCopiesOf(const std::filesystem::path& file);

// Which companions of `file` exist, in kCompanionSuffixes order.
using CompanionsPresent = std::array<bool, kCompanionSuffixes.size()>;
[[nodiscard]] CompanionsPresent PresentCompanions(const std::filesystem::path& file);
// Removes the companions of `file` that are not marked in `keep`; false when one could not go.
bool RemoveCompanions(const std::filesystem::path& file, const CompanionsPresent& keep = {});

// fsync on a folder, so the names made or changed in it survive a power cut.
bool SyncFolder(const std::filesystem::path& folder);

}  // namespace engine
