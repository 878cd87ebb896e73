#pragma once
// Salvage from a damaged settings file: every row its settings table still yields, read row by
// row, copied into a fresh store. Internal to engine/settings.
// Cost: one read of the damaged file and one transaction (one fsync) on the fresh one.
#include <filesystem>

namespace engine {

class SettingsConnection;

// Copies what `damaged` (a moved-aside settings file, opened read-only and left as it is) still
// lets a table scan read into `fresh`, which must be empty. The scan runs forwards until the
// first unreadable page and then backwards from the end, so rows behind a damaged page are kept
// too; a key found twice keeps its later row. Returns how many keys `fresh` holds afterwards
// (0 when nothing could be read or the copy could not be written).
[[nodiscard]] int RecoverSettings(const std::filesystem::path& damaged, SettingsConnection& fresh);

}  // namespace engine
