#pragma once
// Small owners for SQLite handles used by the settings store, plus one use of a cached statement.
// Internal to engine/settings; nothing outside the engine should include <sqlite3.h>.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct SqliteCloser {
  // close_v2 so an unfinalised statement turns the handle into a zombie instead of leaking it.
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct SqliteFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

// A file name as SQLite takes it: UTF-8.
inline std::string SqlitePath(const std::filesystem::path& file) {
  const std::u8string text = file.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// One use of a cached statement: bind, step, and on scope exit reset it and drop its bindings.
// The reset matters: a SELECT left mid-way keeps a read snapshot open, which stops the other
// copy of the game from checkpointing. Bindings borrow the caller's text (no copy), so they are
// cleared before that text can go away.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  [[nodiscard]] int BindText(int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  [[nodiscard]] int BindInt(int index, sqlite3_int64 value) { return sqlite3_bind_int64(statement_, index, value); }
  [[nodiscard]] int Step() { return sqlite3_step(statement_); }
  [[nodiscard]] sqlite3_stmt* Get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

}  // namespace engine
