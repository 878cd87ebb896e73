#include "engine/settings/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/settings/damaged_file.h"
#include "engine/settings/data_dir_lock.h"

namespace engine {
namespace {
namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Reads in binary so the bytes compare exactly. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are written out before the function returns.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh folder per test, and the log lines it produced.
class SettingsStoreTest : public ::testing::Test {
 protected:
  // The test's name plus the steady clock's tick count gives each run its own folder, so leftovers
  // of an earlier run cannot be picked up as settings.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("bunstack-settings-" + std::string(info->name()) + "-" +
                                        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir_);
    Log::SetEchoToStderr(false);
    // The sink captures this and appends to the fixture's vectors, so it must be taken out before
    // the fixture goes; TearDown does that first.
    Log::SetSink([this](LogLevel level, std::string_view line) {
      (level == LogLevel::Warning ? warnings_ : level == LogLevel::Error ? errors_ : infos_).emplace_back(line);
    });
  }
  void TearDown() override {
    Log::SetSink(nullptr);
    Log::SetEchoToStderr(true);
    std::error_code ec;
    // The error_code form reports a failed removal through ec instead of throwing out of TearDown.
    fs::remove_all(dir_, ec);
  }

  [[nodiscard]] fs::path File() const { return SettingsFileIn(dir_); }
  // Each call opens another store on the same path. Closing one and calling this again is how the
  // tests read back what was really saved.
  [[nodiscard]] std::unique_ptr<SettingsStore> OpenStore() const { return SettingsStore::Open(File()); }

  fs::path dir_;
  std::vector<std::string> infos_;
  std::vector<std::string> warnings_;
  std::vector<std::string> errors_;
};

TEST_F(SettingsStoreTest, ValuesRoundTripWithDefaultsAndKindMismatch) {
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetInt("missing", 42), 42);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_EQ(store->GetString("missing", "dflt"), "dflt");

  // The default of 99 is none of the stored values, so a read that fell back to the default would
  // show. INT_MIN and INT_MAX cover the ends of the range.
  for (int value : {0, -1, 7, INT_MIN, INT_MAX}) {
    store->SetInt("n", value);
    EXPECT_EQ(store->GetInt("n", 99), value);
  }
  // The sv suffix keeps the length: "nul\0inside" is 10 characters, where a plain C string would
  // stop after 3.
  for (std::string_view value : {""sv, "hello"sv, "it's \"quoted\" ✓"sv, "nul\0inside"sv}) {
    store->SetString("s", value);
    EXPECT_EQ(store->GetString("s", "dflt"), value);
  }
  store->SetString("empty", "");
  // A key holding an empty string still exists, unlike a missing key, for which GetString also
  // gives "" when no default is passed.
  EXPECT_TRUE(store->HasKey("empty"));

  // Each key holds one kind; asking for the other gives the default, and Set changes the kind.
  store->SetInt("k", 5);
  EXPECT_EQ(store->GetString("k", "dflt"), "dflt");
  store->SetString("k", "five");
  EXPECT_EQ(store->GetInt("k", 3), 3);
  EXPECT_EQ(store->GetString("k"), "five");
  store->SetInt("k", 6);
  EXPECT_EQ(store->GetInt("k"), 6);
  // The default comes back, not "five": the number replaced the text rather than standing beside
  // it.
  EXPECT_EQ(store->GetString("k", "dflt"), "dflt");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, HasDeleteAndDeleteAll) {
  auto store = OpenStore();
  store->SetInt("a", 1);
  store->SetString("b", "two");
  store->SetInt("c", 3);
  EXPECT_TRUE(store->HasKey("a"));
  // Keys are case sensitive.
  EXPECT_FALSE(store->HasKey("A"));

  store->DeleteKey("a");
  // Deleting a key that does not exist is no error; the check on errors_ at the end covers it.
  store->DeleteKey("never-there");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", -5), -5);
  EXPECT_TRUE(store->HasKey("b"));

  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  store->SetInt("after", 1);  // the table is still there
  EXPECT_EQ(store->GetInt("after"), 1);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, KeysAreDataNeverSql) {
  const std::string_view keys[] = {
      "x'); DROP TABLE settings;--"sv, "a\" OR \"1\"=\"1"sv, "%_*?"sv, ""sv, "nul\0key"sv, "nul"sv, "ключ ✓"sv,
  };
  {
    auto store = OpenStore();
    int i = 0;
    for (std::string_view key : keys) {
      // Each key gets its own number, so two keys that ran together would show. If "nul\0key" (5)
      // were cut at its nul byte, "nul" (6) would overwrite it and the read below would give 6
      // instead of 5.
      store->SetInt(key, ++i);
      store->SetString(std::string(key) + "/s", key);
    }
  }
  // The first store closed with its scope, so these values come from the file and not from
  // anything the writer held in memory.
  auto store = OpenStore();
  int i = 0;
  for (std::string_view key : keys) {
    SCOPED_TRACE(std::string(key));
    EXPECT_EQ(store->GetInt(key), ++i);
    EXPECT_EQ(store->GetString(std::string(key) + "/s"), key);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, ValuesSurviveReopen) {
  {
    auto store = OpenStore();
    store->SetInt("volume", 80);
    store->SetString("name", "Bun");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  auto store = OpenStore();
  EXPECT_EQ(store->Path(), File());
  // Empty, because a healthy file is opened where it is and nothing is moved aside.
  EXPECT_FALSE(store->MovedAsideFrom());
  EXPECT_EQ(store->GetInt("volume"), 80);
  EXPECT_EQ(store->GetString("name"), "Bun");
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(SettingsStoreTest, BatchLandsOnlyWhenCommitted) {
  {
    auto store = OpenStore();
    store->SetInt("base", 1);

    // The batch object stays in scope to the end of the block, but its transaction ends with
    // Commit, so the batches below start their own.
    auto committed = store->BeginBatch();
    store->SetInt("committed.a", 1);
    store->SetString("committed.b", "two");
    store->DeleteKey("base");
    committed.Commit();
    committed.Commit();  // a second Commit is harmless

    {
      auto dropped = store->BeginBatch();
      store->SetInt("dropped", 1);
      store->SetInt("committed.a", 100);
      EXPECT_EQ(store->GetInt("committed.a"), 100);  // the batch sees its own writes
    }
    // Leaving the scope without Commit undid the batch, so the 100 seen inside it is gone and the
    // committed 1 is back.
    EXPECT_EQ(store->GetInt("committed.a"), 1);

    {  // Inner committed, outer abandoned: nothing lands.
      auto outer = store->BeginBatch();
      auto inner = store->BeginBatch();
      store->SetInt("nested.outerDropped", 1);
      // A commit of the inner batch writes nothing by itself; the outer one, going out of scope
      // without Commit, discards the value with the rest.
      inner.Commit();
    }
    {  // Inner abandoned, outer committed: it was one transaction, so nothing lands either.
      auto outer = store->BeginBatch();
      store->SetInt("nested.innerDropped", 1);
      { auto inner = store->BeginBatch(); }
      // Commit is called here, yet the inner batch that ended without one has already doomed the
      // shared transaction.
      outer.Commit();
    }
    {  // Both committed: lands with the outermost.
      auto outer = store->BeginBatch();
      auto inner = store->BeginBatch();
      store->SetInt("nested.kept", 1);
      inner.Commit();
      // Moving hands over the duty to commit. The emptied outer is destroyed after moved and must
      // not undo what moved committed.
      auto moved = std::move(outer);
      moved.Commit();
    }
    store->SetInt("afterBatches", 1);  // back to one transaction per write
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("committed.a"), 1);
  EXPECT_EQ(store->GetString("committed.b"), "two");
  EXPECT_FALSE(store->HasKey("base"));
  EXPECT_FALSE(store->HasKey("dropped"));
  EXPECT_FALSE(store->HasKey("nested.outerDropped"));
  EXPECT_FALSE(store->HasKey("nested.innerDropped"));
  EXPECT_TRUE(store->HasKey("nested.kept"));
  EXPECT_TRUE(store->HasKey("afterBatches"));
  EXPECT_TRUE(errors_.empty());
}

// Damaged files: each is moved aside untouched, the store starts with what could still be read,
// and one warning says where the old file went and how many keys came back.
TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideAndWhatItStillYieldsIsRecovered) {
  constexpr int kKeys = 400;
  const auto textFile = [](const fs::path& file) { WriteBytes(file, "volume=80\nname=Bun\n"); };
  const auto garbledDatabase = [](const fs::path& file) {
    {
      auto store = SettingsStore::Open(file);
      auto batch = store->BeginBatch();
      // 400 rows of 200 characters are 80,000 bytes, or at least 19 pages of 4096, so there are
      // rows before, on and after the part to be garbled. One batch makes them a single
      // transaction.
      for (int i = 0; i < kKeys; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'v'));
      batch.Commit();
    }
    std::string bytes = ReadBytes(file);
    constexpr std::size_t kPage = 4096;
    ASSERT_GE(bytes.size(), 8 * kPage);
    const std::size_t pages = bytes.size() / kPage;
    // Overwrites the middle third and leaves the first page, with the file's header, alone. With
    // 21 pages, bytes 28672 up to 57344 change, which are pages 7 to 13 counted from 0. Each byte
    // depends on its position, so the damage is not one repeated value.
    for (std::size_t i = pages / 3 * kPage; i < 2 * pages / 3 * kPage; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
    WriteBytes(file, bytes);
  };
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool somethingReadable;
  } cases[] = {{"text file", textFile, false}, {"database with garbled middle pages", garbledDatabase, true}};

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp ran once for the whole test, so each case empties the folder itself; the kept copy of
    // the first case would otherwise still lie there in the second.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(File());
    const std::string original = ReadBytes(File());
    // Drops what building the case may have logged, so the count below belongs to the open that
    // follows.
    warnings_.clear();

    auto store = OpenStore();
    ASSERT_TRUE(store->MovedAsideFrom());
    const fs::path kept = *store->MovedAsideFrom();
    EXPECT_EQ(kept.parent_path(), dir_);
    // rfind with position 0 matches only at the start of the name, so this is a prefix test.
    EXPECT_EQ(kept.filename().string().rfind("settings.db.damaged-", 0), 0u) << kept;
    EXPECT_EQ(ReadBytes(kept), original);
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find(kept.string()), std::string::npos) << warnings_[0];
    // Stops at "key" so that the text fits both "1 key" and "400 keys".
    EXPECT_NE(warnings_[0].find("recovered " + std::to_string(store->RecoveredKeys()) + " key"), std::string::npos)
        << warnings_[0];
    EXPECT_EQ(warnings_[0].find('\n'), std::string::npos) << warnings_[0];

    // Rows on the garbled pages are gone; rows before and after them are back, values intact.
    int present = 0;
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = "key" + std::to_string(i);
      if (!store->HasKey(key)) continue;
      ++present;
      EXPECT_EQ(store->GetString(key), std::string(200, 'v')) << key;
    }
    // Ties the reported number to the rows that can really be looked up, so it can be neither too
    // high nor too low.
    EXPECT_EQ(present, store->RecoveredKeys());
    if (c.somethingReadable) {
      EXPECT_GT(present, 0);
      EXPECT_LT(present, kKeys);
      EXPECT_TRUE(store->HasKey("key0"));
      EXPECT_TRUE(store->HasKey("key" + std::to_string(kKeys - 1))) << "read from the end past the damage";
    } else {
      EXPECT_EQ(present, 0);
    }
    store->SetInt("fresh", 1);
    // Closes the new file before it is opened again. The reopen must find it healthy, and the kept
    // copy must still hold the old bytes.
    store.reset();
    auto reopened = OpenStore();
    EXPECT_FALSE(reopened->MovedAsideFrom());
    EXPECT_EQ(reopened->GetInt("fresh"), 1);
    EXPECT_EQ(ReadBytes(kept), original);
  }
  // The vector was cleared in each round, so this one warning is the last case's own; its reopen
  // added none.
  EXPECT_EQ(warnings_.size(), 1u);
}

// The answer of a one-row pragma on a settings file, opened by hand.
std::string Pragma(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  // Read-only, so looking at a damaged file by hand cannot change the bytes the test compares
  // later.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // Stays empty when the query yields no row or a NULL, which is how a failed lookup by key shows
  // itself to the tests.
  std::string answer;
  sqlite3_exec(
      db, sql,
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] ? values[0] : "";
        // A non-zero return makes sqlite3_exec stop with an abort code; the answer has been copied
        // by then, so the code is not looked at.
        return 1;  // the first row is enough
      },
      &answer, nullptr);
  sqlite3_close(db);
  return answer;
}

// A file whose key index lost a row: every page is well formed, so quick_check passes, but a
// lookup by key finds nothing ("0 stars" where the player had 80). Made by renaming the entry
// in the index page by one letter, which keeps the index in order.
void BreakKeyIndexEntry(const fs::path& file, const std::string& key) {
  // The index SQLite made by itself for the table's key has no CREATE statement to go by, so its
  // first page is looked up by name in the schema table.
  const std::string root =
      Pragma(file, "SELECT rootpage FROM sqlite_schema WHERE name = 'sqlite_autoindex_settings_1'");
  const std::size_t pageSize = std::stoul(Pragma(file, "PRAGMA page_size"));
  ASSERT_FALSE(root.empty());
  std::string bytes = ReadBytes(file);
  // SQLite numbers pages from 1, so page 3 of 4096 bytes starts at byte 8192. Searching from there
  // skips the same key text in any earlier page, such as one of the table itself.
  const std::size_t start = (std::stoul(root) - 1) * pageSize;
  const std::size_t at = bytes.find(key, start);
  ASSERT_NE(at, std::string::npos);
  ASSERT_LT(at, start + pageSize) << "the entry lies in the index page";
  // STARALLCOUNT becomes STARALLCOUNU, which still sorts between STAGE1SC and TRUCKTYPE. The
  // length does not change either, so the page stays well formed.
  bytes[at + key.size() - 1] = static_cast<char>(bytes[at + key.size() - 1] + 1);
  WriteBytes(file, bytes);
}

TEST_F(SettingsStoreTest, AKeyIndexMissingARowFailsTheOpenCheckAndEveryRowIsRecovered) {
  {
    auto store = OpenStore();
    store->SetInt("PLAYERMONEY", 5200);
    store->SetInt("STARALLCOUNT", 80);
    store->SetString("STAGE1SC", "3,3,3");
    store->SetString("TRUCKTYPE", "1,1,0,0,0");
  }
  ASSERT_FALSE(fs::exists(File().string() + "-wal")) << "closing folds the log into the file";
  BreakKeyIndexEntry(File(), "STARALLCOUNT");
  // These three checks prove the damage is of the intended kind: the quick check passes, the full
  // check does not, and a lookup through the index misses the row. Otherwise the test below could
  // pass for another reason.
  ASSERT_EQ(Pragma(File(), "PRAGMA quick_check"), "ok");
  ASSERT_NE(Pragma(File(), "PRAGMA integrity_check"), "ok");
  ASSERT_EQ(Pragma(File(), "SELECT int_value FROM settings WHERE key = 'STARALLCOUNT'"), "") << "the fault shows";
  const std::string original = ReadBytes(File());

  auto store = OpenStore();
  ASSERT_TRUE(store->MovedAsideFrom());
  EXPECT_EQ(ReadBytes(*store->MovedAsideFrom()), original);
  // All four rows are still in the table, including the one its index lost, so recovery must read
  // the table and not go through the index.
  EXPECT_EQ(store->RecoveredKeys(), 4);
  EXPECT_EQ(store->GetInt("STARALLCOUNT"), 80);
  EXPECT_EQ(store->GetInt("PLAYERMONEY"), 5200);
  EXPECT_EQ(store->GetString("STAGE1SC"), "3,3,3");
  EXPECT_EQ(store->GetString("TRUCKTYPE"), "1,1,0,0,0");
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_NE(warnings_[0].find("recovered 4 keys"), std::string::npos) << warnings_[0];
  store.reset();
  // The store is closed first so that the check by hand sees the finished file. The rebuilt file
  // has an index that matches its rows.
  EXPECT_EQ(Pragma(File(), "PRAGMA integrity_check"), "ok");
}

// A settings file written by hand through SQLite, in the rollback journal mode a fresh
// database has: `sql` runs on an empty file.
void MakeDatabase(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

constexpr int kFixtureKeys = 10;
constexpr const char* kSettingsTable =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT);";

// Ten rows, K0=0 .. K9=9000, and the schema version the game writes.
std::string FixtureRows() {
  std::string sql = "PRAGMA user_version=1;";
  for (int i = 0; i < kFixtureKeys; ++i)
    sql += "INSERT INTO settings VALUES('K" + std::to_string(i) + "', 1, " + std::to_string(i * 1000) + ", NULL);";
  return sql;
}

void ExpectFixtureRows(const SettingsStore& store) {
  std::vector<int> values, expected;
  for (int i = 0; i < kFixtureKeys; ++i) {
    values.push_back(store.GetInt("K" + std::to_string(i), -1));
    expected.push_back(i * 1000);
  }
  EXPECT_EQ(values, expected);
}

// Files beside `kept` whose names start with it: SQLite companions left next to a kept copy.
std::vector<std::string> CompanionsOf(const fs::path& kept) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(kept.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name != kept.filename().string() && name.rfind(kept.filename().string(), 0) == 0) out.push_back(name);
  }
  return out;
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xff);
}

// Damage to the header alone leaves every row readable; all of them come back, and the kept
// copy is the file exactly as found, with nothing beside it.
TEST_F(SettingsStoreTest, HeaderDamageAloneRecoversEveryRow) {
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"page count beyond the end, as a file cut short leaves it",
       [](std::string& bytes) { PutBigEndian(bytes, 28, static_cast<std::uint32_t>(bytes.size() / 4096 + 6), 4); }},
      {"wrong page size", [](std::string& bytes) { PutBigEndian(bytes, 16, 1024, 2); }},
      {"page size that is no power of two", [](std::string& bytes) { PutBigEndian(bytes, 16, 3000, 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    MakeDatabase(File(), std::string(kSettingsTable) + FixtureRows());
    std::string bytes = ReadBytes(File());
    c.damage(bytes);
    WriteBytes(File(), bytes);

    auto store = OpenStore();
    ASSERT_TRUE(store->MovedAsideFrom());
    EXPECT_EQ(store->RecoveredKeys(), kFixtureKeys);
    ExpectFixtureRows(*store);
    EXPECT_EQ(ReadBytes(*store->MovedAsideFrom()), bytes);
    EXPECT_EQ(CompanionsOf(*store->MovedAsideFrom()), std::vector<std::string>{});
  }
}

// A file that is a healthy database but not shaped as the game writes it is moved aside as found
// and its rows recovered into a file of the right shape, where saves work again.
TEST_F(SettingsStoreTest, ACraftedSchemaIsRefusedAndItsRowsRecovered) {
  const std::string table = kSettingsTable;
  const struct {
    const char* name;
    std::string schema;
    std::string added;  // after the rows are in
  } cases[] = {
      {"trigger that deletes rows after an update", table,
       "CREATE TRIGGER wipe AFTER UPDATE ON settings BEGIN DELETE FROM settings; END;"},
      {"trigger that refuses every write", table,
       "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"
       "CREATE TRIGGER refuse2 BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;"},
      {"integer key",
       "CREATE TABLE settings(key INTEGER PRIMARY KEY, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT);",
       ""},
      {"check that refuses writes",
       "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
       "text_value TEXT, CHECK(int_value < 100000));",
       ""},
      {"unique index on the kind", table, "CREATE UNIQUE INDEX one_per_kind ON settings(kind, int_value);"},
      {"view beside the table", table, "CREATE VIEW everything AS SELECT * FROM settings;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::string rows = FixtureRows();
    if (c.schema.find("INTEGER PRIMARY KEY,") != std::string::npos) {
      rows = "PRAGMA user_version=1;";
      for (int i = 0; i < kFixtureKeys; ++i)
        rows += "INSERT INTO settings VALUES(" + std::to_string(i) + ", 1, " + std::to_string(i * 1000) + ", NULL);";
    }
    MakeDatabase(File(), c.schema + rows + c.added);
    const std::string original = ReadBytes(File());

    auto store = OpenStore();
    ASSERT_TRUE(store->MovedAsideFrom());
    EXPECT_EQ(ReadBytes(*store->MovedAsideFrom()), original) << "kept as found (journal mode bytes included)";
    EXPECT_EQ(CompanionsOf(*store->MovedAsideFrom()), std::vector<std::string>{});
    EXPECT_EQ(store->RecoveredKeys(), kFixtureKeys);
    store->SetInt("K1", 200000);
    store->SetInt("K2", 5);
    EXPECT_TRUE(store->LastWrite().ok) << store->LastWrite().error;
    store.reset();
    auto reopened = OpenStore();
    EXPECT_FALSE(reopened->MovedAsideFrom());
    EXPECT_EQ(reopened->GetInt("K1"), 200000);
    EXPECT_EQ(reopened->GetInt("K2"), 5);
    EXPECT_EQ(reopened->GetInt("K9", -1), c.schema.find("INTEGER PRIMARY KEY,") != std::string::npos ? -1 : 9000)
        << "an integer key comes back under its text";
    EXPECT_EQ(reopened->GetInt("9", -1), c.schema.find("INTEGER PRIMARY KEY,") != std::string::npos ? 9000 : -1);
  }
}

// The game once moved a damaged file aside and was killed before the readable rows reached the
// fresh file: that file, no newer than the kept copy and holding fewer rows, is recovered again.
TEST_F(SettingsStoreTest, AKeptCopyNewerThanAPoorerFileIsRecoveredAgain) {
  const fs::path kept = DamagedCopyName(File(), std::time(nullptr));
  MakeDatabase(kept, std::string(kSettingsTable) + FixtureRows());
  MakeDatabase(File(), std::string(kSettingsTable) + "PRAGMA user_version=1;");  // the fresh file it had made
  const std::string keptBytes = ReadBytes(kept);

  auto store = OpenStore();
  EXPECT_EQ(store->MovedAsideFrom(), kept);
  EXPECT_EQ(store->RecoveredKeys(), kFixtureKeys);
  ExpectFixtureRows(*store);
  EXPECT_EQ(ReadBytes(kept), keptBytes);
  store.reset();
  EXPECT_FALSE(OpenStore()->MovedAsideFrom()) << "offered once: the file now holds as much as the copy";

  // A file written after the copy was made is the player's own choice (a reset, say): left alone.
  OpenStore()->DeleteAll();
  fs::last_write_time(File(), fs::file_time_type::clock::now() + std::chrono::minutes(1));
  auto afterReset = OpenStore();
  EXPECT_FALSE(afterReset->MovedAsideFrom());
  EXPECT_FALSE(afterReset->HasKey("K0"));
  afterReset.reset();

  // A folder copied back from a backup has new status times everywhere; the copy's name still
  // says it is an hour older than the file.
  fs::remove(kept);
  fs::remove(File());
  const fs::path old = DamagedCopyName(File(), std::time(nullptr) - 3600);
  MakeDatabase(old, std::string(kSettingsTable) + FixtureRows());
  MakeDatabase(File(), std::string(kSettingsTable) + "PRAGMA user_version=1;");
  auto restored = OpenStore();
  EXPECT_FALSE(restored->MovedAsideFrom());
  EXPECT_FALSE(restored->HasKey("K0"));
}

// A start killed while it recovered finds the damaged file hard-linked to its kept copy, its
// companions already moved beside the copy: it recovers from the copy, never from the file alone.
TEST_F(SettingsStoreTest, ARecoveryCutShortIsTakenUpFromTheKeptCopy) {
  const fs::path kept = DamagedCopyName(File(), std::time(nullptr));
  {
    auto store = OpenStore();
    for (int i = 0; i < kFixtureKeys; ++i) store->SetInt("K" + std::to_string(i), i * 1000);
    // Copy the file and its log as they lie while open: the rows are in the log only.
    fs::copy_file(File(), kept);
    fs::copy_file(File().string() + "-wal", kept.string() + "-wal");
  }
  fs::remove(File());
  fs::create_hard_link(kept, File());

  auto store = OpenStore();
  EXPECT_EQ(store->MovedAsideFrom(), kept);
  EXPECT_EQ(store->RecoveredKeys(), kFixtureKeys);
  ExpectFixtureRows(*store);
  EXPECT_TRUE(fs::exists(kept.string() + "-wal"));
  EXPECT_EQ(fs::hard_link_count(File()), 1u);
}

TEST_F(SettingsStoreTest, SecondDamagedCopyInTheSameSecondGetsItsOwnName) {
  WriteBytes(File(), "first");
  // The temporary store is gone at the end of the statement, so the new database is closed before
  // the next line overwrites it with more damage.
  ASSERT_TRUE(OpenStore()->MovedAsideFrom());
  WriteBytes(File(), "second");
  ASSERT_TRUE(OpenStore()->MovedAsideFrom());
  // Both kept copies exist with their own content, whatever second they landed in.
  std::vector<std::string> contents;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    // Leaves out SQLite's side files, which may have been moved along with the database and are
    // not copies of it.
    if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      contents.push_back(ReadBytes(entry.path()));
    }
  }
  // A directory is listed in no fixed order, so the contents are sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SettingsStoreTest, UncreatableFileThrowsClearly) {
  // A plain file where the parent folder should be makes the path impossible to create, whatever
  // rights the test runs with.
  WriteBytes(dir_ / "not-a-folder", "x");
  const fs::path file = SettingsFileIn(dir_ / "not-a-folder");
  try {
    auto store = SettingsStore::Open(file);
    FAIL() << "opened " << file;
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
}

// Two copies of the game on one file: every value from both lands, and each sees the other's.
TEST_F(SettingsStoreTest, TwoStoresOnOneFile) {
  auto a = OpenStore();
  auto b = OpenStore();
  a->SetInt("fromA", 1);
  EXPECT_EQ(b->GetInt("fromA"), 1);
  b->SetString("fromB", "b");
  EXPECT_EQ(a->GetString("fromB"), "b");

  // A write that finds the other store holding the file gives up at once and is tried again,
  // as the game tries again at its next save point.
  std::mutex logged;
  std::vector<std::string> notBusy;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    const std::lock_guard<std::mutex> hold(logged);
    if (level == LogLevel::Error && line.find("database is locked") == std::string_view::npos)
      notBusy.emplace_back(line);
  });
  constexpr int kWrites = 40;
  const auto writer = [&](SettingsStore* store, const std::string& prefix) {
    const auto write = [store](const std::string& key, int value) {
      do {
        store->SetInt(key, value);
      } while (store->LastWrite().busy);
    };
    for (int i = 0; i < kWrites; ++i) {
      write(prefix + std::to_string(i), i);
      write("shared", i);
    }
  };
  std::thread ta(writer, a.get(), "a");
  std::thread tb(writer, b.get(), "b");
  ta.join();
  tb.join();
  a.reset();
  b.reset();

  auto check = OpenStore();
  for (int i = 0; i < kWrites; ++i) {
    EXPECT_EQ(check->GetInt("a" + std::to_string(i), -1), i);
    EXPECT_EQ(check->GetInt("b" + std::to_string(i), -1), i);
  }
  EXPECT_EQ(check->GetInt("shared", -1), kWrites - 1);
  EXPECT_TRUE(notBusy.empty()) << notBusy.front();
}

// A write the disk refuses (here: the file-size limit, which fails like a full disk) is logged
// once, leaves the old value, and the store carries on afterwards.
TEST_F(SettingsStoreTest, FailedWriteIsLoggedAndLeavesOldValue) {
  auto store = OpenStore();
  store->SetString("big", "small");
  // 2 MiB, eight times the 256 KiB limit set below.
  const std::string huge(2 << 20, 'x');

  struct sigaction ignore {
  }, previous{};
  // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write returns
  // an error that the store can handle.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit oldLimit{};
  getrlimit(RLIMIT_FSIZE, &oldLimit);
  rlimit small = oldLimit;
  // Only the soft limit is lowered; the hard one stays, so the old value can be restored without
  // special rights.
  small.rlim_cur = rlim_t{256} * 1024;
  setrlimit(RLIMIT_FSIZE, &small);

  store->SetString("big", huge);
  // Counted here so that the single write and the batch can each be held to exactly one error: 1
  // now and 2 after the batch.
  const std::size_t singleErrors = errors_.size();
  {
    auto batch = store->BeginBatch();
    // This small value would fit by itself, but it shares a transaction with the huge one and has
    // to fail with it.
    store->SetInt("batch.small", 1);
    store->SetString("batch.big", huge);
    batch.Commit();
  }

  // The limit holds for the whole process, including the test's own output, so it is lifted before
  // any check can print.
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_EQ(singleErrors, 1u);
  EXPECT_EQ(errors_.size(), 2u);
  EXPECT_EQ(store->GetString("big"), "small");
  EXPECT_FALSE(store->HasKey("batch.small"));
  EXPECT_FALSE(store->HasKey("batch.big"));
  store->SetInt("after", 1);
  store.reset();
  auto reopened = OpenStore();
  EXPECT_EQ(reopened->GetString("big"), "small");
  EXPECT_FALSE(reopened->HasKey("batch.small"));
  EXPECT_EQ(reopened->GetInt("after"), 1);
}

// While another program holds the file's write lock, a save gives up at once instead of
// freezing the game: it is reported as busy, and a save after the lock is gone lands.
TEST_F(SettingsStoreTest, ASaveWhileAnotherProgramHoldsTheFileGivesUpAndTheNextOneLands) {
  auto store = OpenStore();
  store->SetInt("money", 100);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The holder lets go on its own after a while, as a backup tool would.
  std::thread holder([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  });
  store->SetInt("money", 250);
  const SettingsStore::WriteOutcome busy = store->LastWrite();
  holder.join();
  sqlite3_close(other);
  EXPECT_FALSE(busy.ok);
  EXPECT_TRUE(busy.busy) << busy.error;
  EXPECT_FALSE(busy.diskFull);
  EXPECT_EQ(store->GetInt("money"), 100);

  store->SetInt("money", 250);
  EXPECT_TRUE(store->LastWrite().ok) << store->LastWrite().error;
  EXPECT_EQ(store->GetInt("money"), 250);
}

TEST_F(SettingsStoreTest, DefaultDataDirIsCreatedUnderTheDataHome) {
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer getenv gave. The pointer is afterwards only
  // compared with null, to tell an unset variable from an empty one.
  const std::string saved = previous != nullptr ? previous : "";
  setenv("XDG_DATA_HOME", dir_.c_str(), 1);
  const fs::path data = DefaultDataDir();
  if (previous != nullptr) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_TRUE(fs::is_directory(data)) << data;
  EXPECT_EQ(data.string().rfind(dir_.string(), 0), 0u) << data;
  EXPECT_EQ(SettingsFileIn(data), data / "settings.db");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A real full disk: a small tmpfs filled to the last block. Needs the right to mount (root);
// elsewhere the injected-failure tests of the game cover the same path.
class FullDiskTest : public SettingsStoreTest {
 protected:
  void SetUp() override {
    // The base makes dir_ first, as the disk is mounted over that folder.
    SettingsStoreTest::SetUp();
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k") != 0) {
      // Skipping in SetUp leaves out the test body but still runs TearDown, which is why mounted_
      // is set only after a successful mount.
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                   << "); the full-disk case runs where the tests may mount one (as root)";
    }
    mounted_ = true;
  }
  void TearDown() override {
    // Must come before the base removes the folder, since a mount point cannot be removed.
    // MNT_DETACH takes it out of the tree even if something on it is still open.
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    SettingsStoreTest::TearDown();
  }
  // Fills what is left of the disk; returns the filler file.
  fs::path Fill() const {
    fs::path filler = dir_ / "filler";
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'f');
    // Flushing after each 4096-byte block sends it to the file system at once, so the loop ends at
    // the first block that no longer fits.
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
    return filler;
  }
  bool mounted_ = false;
};

TEST_F(FullDiskTest, AWriteTheFullDiskRefusesSaysSoAndTheNextOneLandsOnceThereIsRoom) {
  auto store = OpenStore();
  store->SetInt("money", 100);
  ASSERT_TRUE(store->LastWrite().ok);
  const fs::path filler = Fill();

  const std::string bigger(std::size_t{64} * 1024, 'x');  // more than the log file holds already
  auto batch = store->BeginBatch();
  store->SetInt("money", 250);
  store->SetString("lists", bigger);
  // The error reaches the caller through Commit's result, and LastWrite tells a full disk from
  // other failures.
  EXPECT_FALSE(batch.Commit());
  EXPECT_FALSE(store->LastWrite().ok);
  EXPECT_TRUE(store->LastWrite().diskFull) << store->LastWrite().error;
  // Both writes of the batch were undone, so the 250 is not visible even though it would have
  // fitted alone.
  EXPECT_EQ(store->GetInt("money"), 100);
  EXPECT_FALSE(errors_.empty());

  fs::remove(filler);
  // The failed batch object is still in scope here. Its Commit must already have ended the
  // transaction, or this batch would be nested in a lost one.
  auto retry = store->BeginBatch();
  store->SetInt("money", 250);
  store->SetString("lists", bigger);
  EXPECT_TRUE(retry.Commit());
  EXPECT_TRUE(store->LastWrite().ok);
  store.reset();
  auto reopened = OpenStore();
  EXPECT_EQ(reopened->GetInt("money"), 250);
  EXPECT_EQ(reopened->GetString("lists"), bigger);
}

// One running game per data folder: a second lock on the same folder is refused with the
// sentence the player sees, and the folder is free again once the first lock goes.
TEST_F(SettingsStoreTest, TheDataFolderLockAdmitsOneHolderAtATime) {
  auto first = DataDirLock::Acquire(dir_);
  try {
    auto second = DataDirLock::Acquire(dir_);
    ADD_FAILURE() << "a second lock was granted";
  } catch (const DataDirError& e) {
    EXPECT_EQ(std::string(e.what()), "Bunstack is already running with the data folder " + dir_.string());
  }
  // Deleting the lock file under a running game admits no second copy.
  fs::remove(LockFileIn(dir_));
  EXPECT_THROW(auto second = DataDirLock::Acquire(dir_), DataDirError);
  first.reset();
  EXPECT_NO_THROW(auto again = DataDirLock::Acquire(dir_));

  WriteBytes(dir_ / "file", "x");
  try {
    auto blocked = DataDirLock::Acquire(dir_ / "file" / "data");
    ADD_FAILURE() << "locked a folder inside a file";
  } catch (const DataDirError& e) {
    EXPECT_NE(std::string(e.what()).find((dir_ / "file").string() + " is a file, not a folder"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace engine
