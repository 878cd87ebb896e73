// The saved progress: a fresh install's defaults, every key through its writer and the game's
// load, lenient reads of hand-edited values and their mending, and batches that land whole.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "game/core/saved_progress.h"
#include "game/flow/game_manager.h"
#include "tests/game/core_fixture.h"

namespace {

using core_test::CoreTest;
using game::SavedProgress;

using SavedProgressKeysTest = CoreTest;

// These tests put progress into the settings store, through the SavedProgress writers, the store's
// own setters or raw SQL, then call GameLoad and compare the fields of _loaded with what should
// have come out. Several checks read the stored text or ParseList directly, so a mistake in
// writing cannot hide behind a matching one in reading. The load reads leniently, fits numbers to
// each field's range and makes related values agree: the star total follows the star and clear
// lists, and the chosen truck must be an owned one. The last test needs no load, since it asks
// only what an uncommitted batch leaves behind.
TEST_F(SavedProgressKeysTest, FreshInstallLoadsTheDefaults) {
  world->CreateEmptyScene("Test");
  Gm().GameLoad();
  EXPECT_EQ(Gm()._loaded.money, 100);
  EXPECT_EQ(Gm()._loaded.nowTruckSkin, 0);
  // Truck 0 is owned from the start, so the default truck skin 0 points at an owned truck.
  EXPECT_EQ(*Gm()._loaded.truckInventory, (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(*Gm()._loaded.tutorial, std::vector<int>{0});
  EXPECT_EQ(*Gm()._loaded.stage1Clear, std::vector<int>(15, 0));
  EXPECT_EQ(*Gm()._loaded.stage1Stars, std::vector<int>(15, 0));
  EXPECT_EQ(*Gm()._loaded.stage2Clear, std::vector<int>(12, 0));
  EXPECT_EQ(*Gm()._loaded.stage2Stars, std::vector<int>(12, 0));
  EXPECT_EQ(*Gm()._loaded.stage1Hidden, std::vector<int>(3, 0));
  EXPECT_EQ(Gm()._loaded.starAllCount, 0);
  EXPECT_EQ(Gm()._loaded.stagePage, 0);
  EXPECT_EQ(Gm()._loaded.diamond, 0);
}

// The values written here already agree with one another, because the load would otherwise change
// them and the round trip would fail for the wrong reason.
TEST_F(SavedProgressKeysTest, EveryKeyRoundTripsThroughItsWriterAndGameLoad) {
  world->CreateEmptyScene("Test");
  std::vector<int> clear1(15, 0), stars1(15, 0), clear2(12, 0), stars2(12, 0);
  // Marking the last entry of a list shows up a load that cuts the list short or shifts it.
  clear1[14] = 1;
  stars1[14] = 3;
  clear2[0] = 1;
  clear2[11] = 1;
  stars2[11] = 2;
  SavedProgress::WriteStageClearList(Store(), 1, clear1);
  SavedProgress::WriteStageStarList(Store(), 1, stars1);
  SavedProgress::WriteStageClearList(Store(), 2, clear2);
  SavedProgress::WriteStageStarList(Store(), 2, stars2);
  // The total of 5 is what the lists give: 3 stars on the last entry of the first list and 2 on
  // the last of the second, both cleared. The negative money checks that the load does not raise
  // it to zero.
  SavedProgress::WriteMoneyAndStars(Store(), -25, 5);
  SavedProgress::WriteTutorial(Store(), {1});
  SavedProgress::WriteTruckInventory(Store(), {1, 0, 1, 0, 1});
  // Truck 4 survives the load only because the inventory above owns it; an unowned choice falls
  // back to truck 0.
  SavedProgress::WriteNowTruck(Store(), 4);
  SavedProgress::WriteBestScore(Store(), 777);
  Store().SetInt("PLAYERDIAMOND", 9);
  Store().SetInt("STAGEPAGE", 2);
  Store().SetString("STAGE1H", "1,0,1");

  // The stored text is plain numbers joined by commas, with no trailing comma.
  EXPECT_EQ(Store().GetString("TUTORIALSAVE"), "1");
  EXPECT_EQ(Store().GetString("TRUCKTYPE"), "1,0,1,0,1");
  EXPECT_EQ(Store().GetString("STAGE1N"), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,1");

  Gm()._loaded.stage1Clear = std::make_shared<std::vector<int>>();
  // Holding the old pointer keeps that vector alive, so the new one cannot land at the same
  // address and make the comparison below misleading.
  const auto oldList = Gm()._loaded.stage1Clear;
  Gm().GameLoad();
  EXPECT_NE(Gm()._loaded.stage1Clear, oldList) << "each load makes new arrays";
  EXPECT_EQ(*Gm()._loaded.stage1Clear, clear1);
  EXPECT_EQ(*Gm()._loaded.stage1Stars, stars1);
  EXPECT_EQ(*Gm()._loaded.stage2Clear, clear2);
  EXPECT_EQ(*Gm()._loaded.stage2Stars, stars2);
  EXPECT_EQ(Gm()._loaded.money, -25);
  EXPECT_EQ(Gm()._loaded.starAllCount, 5);
  EXPECT_EQ(*Gm()._loaded.tutorial, std::vector<int>{1});
  EXPECT_EQ(*Gm()._loaded.truckInventory, (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(Gm()._loaded.nowTruckSkin, 4);
  EXPECT_EQ(Gm()._loaded.diamond, 9);
  EXPECT_EQ(Gm()._loaded.stagePage, 2);
  EXPECT_EQ(*Gm()._loaded.stage1Hidden, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(SavedProgress::ReadBestScore(Store()), 777);

  Gm().GameInfoDelete();
  EXPECT_FALSE(Store().HasKey("PLAYERMONEY"));
  EXPECT_EQ(Gm()._loaded.money, -25) << "deleting keeps what is loaded";
}

TEST_F(SavedProgressKeysTest, HandEditedValuesReadLeniently) {
  // The length is how many entries the caller wants, and the result has exactly that many: missing
  // ones become 0 and surplus ones are dropped.
  struct Case {
    const char* stored;
    int length;
    std::vector<int> expected;
  };
  // Fractions are cut toward zero, so -3.9 gives -3. One leading sign is accepted and two make the
  // entry 0, as do hex, nan and inf. A numeral too large for the range goes to the nearest int
  // limit instead, so 1e400 gives 2147483647. A bad or empty entry keeps its place, so those after
  // it do not move.
  const std::vector<Case> cases = {
      {"1,1,1,1,1,1,1,1,1,1", 15, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}},  // a 10-entry list of old
      {"", 3, {0, 0, 0}},
      {"2", 3, {2, 0, 0}},
      {"1,x,3", 3, {1, 0, 3}},
      {"1,,3", 3, {1, 0, 3}},
      {"1.5,2e3,0x10", 3, {1, 2000, 0}},
      {"3.0,+3,3e0,-3.9", 4, {3, 3, 3, -3}},
      {"+-3,++3,-+3,nan,inf", 5, {0, 0, 0, 0, 0}},
      {"1e400,-1e400,1e-400", 3, {2147483647, -2147483648, 0}},
      {" 4 ,5", 2, {4, 5}},
      {"-1,99999999999,3", 3, {-1, 2147483647, 3}},
      {"1,2,3,4,5,6", 5, {1, 2, 3, 4, 5}},
      {"1,2,", 3, {1, 2, 0}},
      {"garbage", 1, {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(SavedProgress::ParseList(c.stored, c.length), c.expected) << c.stored;

  // Through the game's own load: a short stage list and keys of the wrong kind.
  world->CreateEmptyScene("Test");
  // Ten entries are stored for fifteen stages, so index 9 is the last stored one and index 10 the
  // first that is filled in.
  Store().SetString("STAGE1N", "1,1,1,1,1,1,1,1,1,1");
  Store().SetInt("TRUCKTYPE", 3);
  Store().SetString("PLAYERMONEY", "lots");
  Gm().GameLoad();
  EXPECT_EQ(Gm()._loaded.stage1Clear->size(), 15u);
  EXPECT_EQ((*Gm()._loaded.stage1Clear)[9], 1);
  EXPECT_EQ((*Gm()._loaded.stage1Clear)[10], 0);
  EXPECT_EQ(*Gm()._loaded.truckInventory, (std::vector<int>{1, 0, 0, 0, 0}))
      << "a value of the other kind reads as absent";
  EXPECT_EQ(Gm()._loaded.money, 100);

  // The next write puts the list back at its full length.
  SavedProgress::WriteStageClearList(Store(), 1, *Gm()._loaded.stage1Clear);
  EXPECT_EQ(Store().GetString("STAGE1N"), "1,1,1,1,1,1,1,1,1,1,0,0,0,0,0");
}

// The same number reads the same in every kind of value, each field then keeping its own range,
// and only cleared stages count toward the star total.
TEST_F(SavedProgressKeysTest, StoredNumbersReadAlikeInEveryValueAndStarsCountOnlyWhereCleared) {
  world->CreateEmptyScene("Test");
  // All five spellings must give 3; the last also has spaces around it and a fraction to cut off.
  for (const char* three : {"3", "3.0", "+3", "3e0", " 3.9 "}) {
    Store().SetString("PLAYERMONEY", three);
    Store().SetString("STAGE1N", "1,1,1");
    // The third count has twenty digits, more than a 64-bit integer holds, so it must be clamped
    // and not wrapped. With three stages cleared the total is 3 + 3 + 3 = 9.
    Store().SetString("STAGE1SC", std::string(three) + "," + three + ",99999999999999999999");
    // An inventory entry is only 0 or 1, so a 3 here becomes 1. That makes truck 3 owned, which
    // the next key needs in order to keep its value of 3.
    Store().SetString("TRUCKTYPE", std::string("1,0,0,") + three);
    Store().SetString("NOWTRUCKTYPE", three);
    Gm().GameLoad();
    EXPECT_EQ(Gm()._loaded.money, 3) << three;
    EXPECT_EQ(std::vector<int>(Gm()._loaded.stage1Stars->begin(), Gm()._loaded.stage1Stars->begin() + 3),
              (std::vector<int>{3, 3, 3}))
        << three << ": a star count beyond any int still clamps to 3";
    EXPECT_EQ(Gm()._loaded.starAllCount, 9) << three;
    EXPECT_EQ((*Gm()._loaded.truckInventory)[3], 1) << three;
    EXPECT_EQ(Gm()._loaded.nowTruckSkin, 3) << three;
  }

  // Fifteen threes with two stages cleared are six stars, not enough for the second collection.
  Store().SetString("STAGE1N", "1,1,0,0,0,0,0,0,0,0,0,0,0,0,0");
  Store().SetString("STAGE1SC", "3,3,3,3,3,3,3,3,3,3,3,3,3,3,3");
  // 45 is fifteen times 3, the sum of the whole star list, so a load that ignored the clear list
  // would find nothing to correct.
  Store().SetInt("STARALLCOUNT", 45);
  Gm().GameLoad();
  EXPECT_EQ(Gm()._loaded.starAllCount, 6);
  EXPECT_EQ(*Gm()._loaded.stage1Stars, std::vector<int>(15, 3)) << "the list keeps what it had, as a settlement does";
}

// Each value the load had to mend gets one log line naming its key; a number is never thrown
// away where one can be read, and the star lists decide the star total.
TEST_F(SavedProgressKeysTest, HandEditedValuesAreMendedWithOneLogLineEach) {
  world->CreateEmptyScene("Test");
  std::vector<std::string> lines;
  engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const auto load = [&] {
    lines.clear();
    Gm().GameLoad();
  };
  // The text right before the key keeps TRUCKTYPE from also matching the lines about NOWTRUCKTYPE,
  // and the space after it keeps out longer keys that begin alike.
  const auto linesNaming = [&](std::string_view key) {
    int n = 0;
    for (const std::string& line : lines)
      n += line.find("Saved progress: " + std::string(key) + " ") != std::string::npos ? 1 : 0;
    return n;
  };
  // A second connection to the store's own file can lay down rows that the store's setters would
  // not write, such as a foreign kind.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "settings.db").c_str(), &raw), SQLITE_OK);
  // ASSERT_EQ returns from this lambda only, so a failed statement marks the test as failed but
  // the steps after it still run.
  const auto exec = [&](const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  };

  // The rows pair kind 2 with text in the last column and kind 1 with a number in the third; 7 is
  // neither, yet its number is still used.
  const struct {
    const char* what;
    std::string sql;  // how the row lies in the file
    int money;
  } monies[] = {
      {"text", "REPLACE INTO settings VALUES('PLAYERMONEY', 2, NULL, '5200')", 5200},
      {"text with spaces", "REPLACE INTO settings VALUES('PLAYERMONEY', 2, NULL, ' 5200 ')", 5200},
      {"a fraction", "REPLACE INTO settings VALUES('PLAYERMONEY', 1, 5200.75, NULL)", 5200},
      {"a foreign kind", "REPLACE INTO settings VALUES('PLAYERMONEY', 7, 5200, NULL)", 5200},
      {"beyond 32 bits", "REPLACE INTO settings VALUES('PLAYERMONEY', 1, 99999999999, NULL)", 2147483647},
      {"no number at all", "REPLACE INTO settings VALUES('PLAYERMONEY', 2, NULL, 'lots')", 100},
  };
  for (const auto& m : monies) {
    exec(m.sql);
    load();
    EXPECT_EQ(Gm()._loaded.money, m.money) << m.what;
    EXPECT_EQ(linesNaming("PLAYERMONEY"), 1) << m.what;
  }
  // PLAYERMONEY has to be gone before the next load, which checks that an absent key logs nothing.
  exec("DELETE FROM settings");

  // Lists: entries that are not numbers, stars out of range, a total that disagrees, trucks.
  exec("REPLACE INTO settings VALUES('STAGE1N', 2, NULL, '1,1,x,0')");
  // 9 is lowered to 3 and -2 raised to 0. Two bad entries in one list still make a single log
  // line.
  exec("REPLACE INTO settings VALUES('STAGE1SC', 2, NULL, '3,9,-2')");
  // The lists give 3 + 3 + 0 = 6, so the stored 18 loses.
  exec("REPLACE INTO settings VALUES('STARALLCOUNT', 1, 18, NULL)");
  exec("REPLACE INTO settings VALUES('TRUCKTYPE', 2, NULL, '')");
  exec("REPLACE INTO settings VALUES('NOWTRUCKTYPE', 1, 3, NULL)");
  load();
  EXPECT_EQ((*Gm()._loaded.stage1Clear)[2], 0);
  EXPECT_EQ(std::vector<int>(Gm()._loaded.stage1Stars->begin(), Gm()._loaded.stage1Stars->begin() + 3),
            (std::vector<int>{3, 3, 0}));
  EXPECT_EQ(Gm()._loaded.starAllCount, 6) << "the lists are the truth";
  EXPECT_EQ(*Gm()._loaded.truckInventory, (std::vector<int>{1, 0, 0, 0, 0})) << "an empty list still owns truck 0";
  EXPECT_EQ(Gm()._loaded.nowTruckSkin, 0) << "truck 3 is not owned";
  for (const char* key : {"STAGE1N", "STAGE1SC", "STARALLCOUNT", "TRUCKTYPE", "NOWTRUCKTYPE"})
    EXPECT_EQ(linesNaming(key), 1) << key;
  EXPECT_EQ(linesNaming("PLAYERMONEY"), 0) << "an absent key is no bad value";

  // A well-formed file loads without a word.
  exec("DELETE FROM settings");
  sqlite3_close(raw);
  SavedProgress::WriteStageClearList(Store(), 1, {1, 1});
  SavedProgress::WriteStageStarList(Store(), 1, {3, 2});
  // 5 is 3 + 2 for the two cleared stages, and truck 1 is both owned and chosen below, so the load
  // has nothing to mend.
  SavedProgress::WriteMoneyAndStars(Store(), 700, 5);
  SavedProgress::WriteTruckInventory(Store(), {1, 1});
  SavedProgress::WriteNowTruck(Store(), 1);
  load();
  // The message is built only when the check fails, so front() is not called on an empty vector.
  EXPECT_TRUE(lines.empty()) << lines.front();
  EXPECT_EQ(Gm()._loaded.money, 700);
  EXPECT_EQ(Gm()._loaded.nowTruckSkin, 1);
  // The sink refers to the local vector, so it is removed before that vector goes away.
  engine::Log::SetSink(nullptr);
}

TEST_F(SavedProgressKeysTest, ABatchDroppedBeforeCommitLeavesEveryOldValue) {
  SavedProgress::WriteMoneyAndStars(Store(), 100, 1);
  SavedProgress::WriteStageStarList(Store(), 1, {1});
  {
    // Nothing commits this batch, so leaving the block drops all the writes made inside it.
    auto batch = Store().BeginBatch();
    SavedProgress::WriteStageStarList(Store(), 1, {3});
    SavedProgress::WriteStageClearList(Store(), 1, {1});
    SavedProgress::WriteMoneyAndStars(Store(), 400, 3);  // its own inner batch joins the outer one
  }
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), 100);
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 1);
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1SC", "", 1)[0], 1);
  // This key was first written inside the batch, so dropping it must leave no key at all, not an
  // empty list.
  EXPECT_FALSE(Store().HasKey("STAGE1N"));
}

}  // namespace
