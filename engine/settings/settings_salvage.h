#pragma once
// Reading every row a damaged settings file still holds, without ever opening the file itself:
// its bytes (and its -wal or -journal) are copied to a scratch file, read as found and then with
// the header mended for each page size SQLite allows (a header whose page count runs past the
// end of a cut-short file, or whose page size is wrong, hides rows that are all intact), and the
// reading that yields the most keys wins. Internal to engine/settings.
// Cost: ten reads of a file of a few pages, each a scratch write and a table scan (milliseconds).
#include <filesystem>

#include "engine/settings/sqlite_statement.h"

namespace engine {

struct SalvagedSettings {
  SqliteDb rows;  // an in-memory database with the settings table at the current schema version
  int keys = 0;   // how many keys it holds
};

// What `damaged` still yields, read through a scratch file in `scratchFolder` that is removed
// again. A row without a key or kind is left behind; a key found twice keeps its later row.
// `rows` is empty only when SQLite cannot make an in-memory database at all.
[[nodiscard]] SalvagedSettings SalvageSettings(const std::filesystem::path& damaged,
                                               const std::filesystem::path& scratchFolder);

}  // namespace engine
