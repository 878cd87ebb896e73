// The stage manager's rating and settlement: stars, money and lists written whole, failures that
// save nothing, score mode, and refused saves on a full disk that stay marked until one lands.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/image.h"
#include "game/core/saved_progress.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/progress/player_script.h"
#include "game/progress/statistics.h"
#include "game/shell/option_manager.h"
#include "game/shell/progress_notice.h"
#include "tests/game/core_fixture.h"
#include "tests/support/failing_disk.h"

namespace {

using core_test::CoreTest;
using core_test::Json;
using core_test::WriteFile;
using game::SavedProgress;
using game::DataCollection::EStageCollection;

// Drives StageUnlock over a small hand-made GameScene and compares the player's fields in memory,
// the nodes of the result panel and the keys in the settings store. A test sets the collection,
// the stage index, the score and the earnings, calls StageUnlock, and steps frames afterwards only
// where it needs what appears over time. SetUp leaves empty progress, 1000 money and a reputation
// that just meets its minimum, so a test that changes none of this gets a clear. The full-disk
// fixture further down adds a disk that can refuse writes and checks what is kept in memory, shown
// and saved later.
class SettlementTest : public CoreTest {
 protected:
  // Both bounds belong to the two-star band: 21 rates three stars, 20 and 10 rate two, 9 down to 1
  // rate one, and 0 rates none.
  static constexpr int kMin = 10;
  static constexpr int kMax = 20;

  void SetUp() override {
    CoreTest::SetUp();
    // The failure test expects the Result image to name this sprite, so a minimal picture is put
    // at its path in the resource folder.
    WriteFile(ResourceDir() / "Images/UI/StageFail.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    // The tests find these nodes by name or path, so both are part of the contract. Stars and
    // particles start inactive, which lets an active one prove that the settlement turned it on.
    sceneDocs["GameScene"] = Json::parse(R"({"nodes": [
      {"name": "Player", "components": [{"type": "PlayerScript"}]},
      {"name": "ParticleManager", "children": [{"name": "P0", "active": false}, {"name": "P1", "active": false}, {"name": "P2", "active": false}]},
      {"name": "UI Canvas", "children": [{"name": "AllTime", "components": [{"type": "AllTimeScript"}]}]},
      {"name": "Option Canvas", "children": [{"name": "Background", "children": [
        {"name": "Result", "components": [{"type": "Image"}], "children": [
          {"name": "Star", "children": [{"name": "S0", "active": false}, {"name": "S1", "active": false}, {"name": "S2", "active": false}]},
          {"name": "Money", "components": [{"type": "Text"}]}]}]}]}]})");
    Open("GameScene");
    Step();  // the player takes its arrays from the game manager on its first frame
    Gm().ChangeStageSceneMethod();
    player_ = world->Find("Player")->GetComponent<game::PlayerScript>();
    // The lists are replaced only after the first frame; set earlier, they would give way to the
    // arrays the player takes then. The lengths, 15 and 12, are the ones the saved lists are
    // checked against.
    player_->_stageMap_0_Clear_Normal = std::make_shared<std::vector<int>>(15, 0);
    player_->_stageMap_0_Clear_Normal_StarCount = std::make_shared<std::vector<int>>(15, 0);
    player_->_stageMap_1_Clear_Normal = std::make_shared<std::vector<int>>(12, 0);
    player_->_stageMap_1_Clear_Normal_StarCount = std::make_shared<std::vector<int>>(12, 0);
    player_->_myMoney = 1000;
    Sm().GSMinStageEvaluation(kMin);
    Sm().GSMaxStageEvaluation(kMax);
    // A reputation equal to the minimum is enough for a clear; the failure test goes one below its
    // own minimum.
    Sm()._reautationMinNumber = 1;
    Sm()._nowReautation = 1;
  }

  int StarsShown() {
    int n = 0;
    for (const char* s : {"S0", "S1", "S2"}) n += world->Find(s)->ActiveSelf() ? 1 : 0;
    return n;
  }
  // Through the registry, as the stage manager reads it.
  void SetTimeLeft(float seconds) {
    // The field's read call takes the value from its argument and stores it in the component, so
    // this sets the clock.
    engine::Component* clock = world->FindPath("UI Canvas/AllTime")->GetComponentByName("AllTimeScript");
    clock->Type()->Field("_allTime")->read(*clock, seconds);
  }

  // Belongs to the scene's Player node and dangles once the world is destroyed, so a test that
  // resets the world must copy what it needs first.
  game::PlayerScript* player_ = nullptr;
};

// Money pays for the stars of this run, while the star total grows only by the improvement on the
// stored best. With a best of 1 and a score of 21, the wallet gains 300, the total gains 2 and the
// list entry becomes 3.
TEST_F(SettlementTest, RatingTable) {
  struct Case {
    int storedBest;
    bool cleared;
    int score;
    // Without time left even a score earns nothing: a score of 5 gives one star at 30 seconds and
    // none at 0.
    float timeLeft;
    int stars;      // shown and paid
    int totalGain;  // on the star total
    int bestAfter;  // the star list entry afterwards
  };
  // The gain is the stars less the stored best, never below 0, and the entry afterwards is the
  // larger of the two. The row with 2 stored but no clear shows the difference: its one star adds
  // 1 to the total, yet the entry stays at 2.
  const std::vector<Case> cases = {
      {0, false, kMax + 1, 30, 3, 3, 3}, {0, false, kMax, 30, 2, 2, 2},    {0, false, kMin, 30, 2, 2, 2},
      {0, false, kMin - 1, 30, 1, 1, 1}, {0, false, 1, 30, 1, 1, 1},       {0, false, 0, 30, 0, 0, 0},
      {2, false, kMin - 1, 30, 1, 1, 2},  // a stored count without a clear counts as none
      {1, true, kMax + 1, 30, 3, 2, 3},  {1, true, kMin, 30, 2, 1, 2},     {1, true, 1, 30, 1, 0, 1},
      {1, true, 0, 30, 0, 0, 1},         {2, true, kMax + 1, 30, 3, 1, 3}, {2, true, kMax, 30, 2, 0, 2},
      {2, true, 5, 30, 1, 0, 2},         {3, true, kMax + 1, 30, 3, 0, 3}, {3, true, kMin, 30, 2, 0, 3},
      {3, true, 5, 30, 1, 0, 3},         {3, true, 5, 0, 0, 0, 3},         {3, true, 0, 30, 0, 0, 3},
  };
  for (const Case& c : cases) {
    const std::string label = "best " + std::to_string(c.storedBest) + (c.cleared ? " cleared" : " not cleared") +
                              ", score " + std::to_string(c.score) + ", time " + std::to_string(c.timeLeft);
    // The rows share one world, so stars lit by the row before would otherwise be counted again.
    for (const char* s : {"S0", "S1", "S2"}) world->Find(s)->SetActive(false);
    (*player_->_stageMap_0_Clear_Normal)[4] = c.cleared ? 1 : 0;
    (*player_->_stageMap_0_Clear_Normal_StarCount)[4] = c.storedBest;
    player_->_starAllCount = 10;
    player_->_myMoney = 1000;
    player_->_stageMoney = 100;
    player_->_bonusMoney = 0;
    Sm().GSEStageCollection(EStageCollection::STAGE_1);
    // Each collection has its own slot for the current stage, slot 0 for the first and slot 1 for
    // the second; the value is a zero-based index into that collection's lists.
    Sm()._nowStage[0] = 4;
    Sm().GSNowEvaluationScore(c.score);
    // Lowered so that the check below proves this row's settlement raised it.
    Sm()._stageClear = false;
    // No frame runs between this and StageUnlock, so the rating sees exactly the row's time.
    SetTimeLeft(c.timeLeft);

    Sm().StageUnlock();
    Step(80);  // stars appear at 0, 0.5 and 1.0 s; the count-up runs out

    EXPECT_EQ(StarsShown(), c.stars) << label;
    EXPECT_EQ(player_->_myMoney, 1000 + 100 * c.stars) << label;
    EXPECT_EQ(player_->_starAllCount, 10 + c.totalGain) << label;
    EXPECT_EQ((*player_->_stageMap_0_Clear_Normal_StarCount)[4], c.bestAfter) << label;
    EXPECT_EQ((*player_->_stageMap_0_Clear_Normal)[4], 1) << label << ": every clear is recorded";
    EXPECT_TRUE(Sm()._stageClear) << label;
    EXPECT_EQ(Sm().GSNowEvaluationScore(), 0) << label;
    if (!c.cleared) {
      EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1N", "", 15)[4], 1) << label << ": a first clear is saved";
    }
    // The default of -1 tells a key that was never written from a saved value.
    EXPECT_EQ(Store().GetInt("PLAYERMONEY", -1), player_->_myMoney) << label;
    EXPECT_EQ(Store().GetInt("STARALLCOUNT", -1), player_->_starAllCount) << label;
    const auto savedStars = SavedProgress::ReadList(Store(), "STAGE1SC", "", 15);
    if (c.bestAfter != c.storedBest) {
      EXPECT_EQ(savedStars[4], c.bestAfter) << label;
    }
    // Emptied so that a key saved by this row cannot satisfy the checks of the next one.
    Store().DeleteAll();
    Sm()._stageStarCount = 0;
  }
}

TEST_F(SettlementTest, FirstClearInTheSecondCollectionWritesFullLengthLists) {
  Sm().GSEStageCollection(EStageCollection::STAGE_2);
  Sm()._nowStage[1] = 2;
  Sm().GSNowEvaluationScore(kMax);
  Sm().StageUnlock();
  // No frame has run since StageUnlock, so the store must hold the result as soon as the call
  // returns. Index 2 is the third of twelve entries, and a score of exactly 20 gives it two stars.
  EXPECT_EQ(Store().GetString("STAGE2N"), "0,0,1,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(Store().GetString("STAGE2SC"), "0,0,2,0,0,0,0,0,0,0,0,0");
  EXPECT_EQ(Store().GetString("STAGE1N"), SavedProgress::FormatList({}, 15)) << "the whole progress is saved";
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 2);

  // The last stage of a collection can be rated and saved too.
  Sm()._nowStage[1] = 11;
  // The score has to be set again, because each settlement leaves it at 0.
  Sm().GSNowEvaluationScore(kMax + 1);
  Sm().StageUnlock();
  EXPECT_EQ(Store().GetString("STAGE2SC"), "0,0,2,0,0,0,0,0,0,0,0,3");

  // Past the end of the list nothing is rated.
  Sm()._stageClear = false;
  // Index 12 is one past the twelve entries. The flag is lowered first because the clear before
  // left it raised, and the star total must stay at 2 + 3 = 5.
  Sm()._nowStage[1] = 12;
  Sm().GSNowEvaluationScore(kMax + 1);
  Sm().StageUnlock();
  EXPECT_FALSE(Sm()._stageClear);
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 5);
}

TEST_F(SettlementTest, FailureShowsTheFailPictureHidesTheMoneyAndSavesNothing) {
  Sm().GSEStageCollection(EStageCollection::STAGE_1);
  Sm()._nowStage[0] = 0;
  Sm()._reautationMinNumber = 3;
  // Reputation decides before the score does: 2 of the 3 needed fails the stage although 21 points
  // would rate three stars.
  Sm()._nowReautation = 2;
  Sm().GSNowEvaluationScore(kMax + 1);
  player_->_stageMoney = 500;
  Sm().StageUnlock();
  EXPECT_TRUE(Sm()._notStageClear);
  EXPECT_FALSE(Sm()._stageClear);
  EXPECT_EQ(Sm().GSNowEvaluationScore(), 0) << "a second failure starts from 0";
  EXPECT_EQ(player_->_myMoney, 1000);
  EXPECT_EQ(player_->_stageMoney, 0);
  EXPECT_EQ(world->FindPath("Option Canvas/Background/Result")->GetComponent<engine::Image>()->Sprite(),
            "Images/UI/StageFail");
  EXPECT_FALSE(world->Find("Money")->ActiveSelf());
  EXPECT_EQ(StarsShown(), 0);
  // The store was empty at the start, so a missing key shows that the failure wrote nothing, not
  // even an unchanged value.
  EXPECT_FALSE(Store().HasKey("PLAYERMONEY"));
  EXPECT_FALSE(Store().HasKey("STAGE1N"));
}

TEST_F(SettlementTest, ScoreModeAlwaysPaysThreeStarsAndChangesNoList) {
  Sm().GSEStageCollection(EStageCollection::SROCEMODE);
  Sm().GSInfinityMode(true);
  Sm()._nowReautation = 0;  // score mode ignores reputation
  player_->_stageMoney = 40;
  Sm().StageUnlock();
  for (const char* p : {"P0", "P1", "P2"}) EXPECT_TRUE(world->Find(p)->ActiveSelf()) << p;
  EXPECT_TRUE(Sm()._stageClear);
  // Three stars on 40 earned pay 120 on top of the starting 1000; the same 120 is the run's best
  // score.
  EXPECT_EQ(player_->_myMoney, 1120);
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), 1120);
  EXPECT_EQ(Store().GetInt("BESTSCORE"), 120);
  EXPECT_EQ(Store().GetString("STAGE1N"), SavedProgress::FormatList({}, 15));
  EXPECT_EQ(Store().GetString("STAGE1SC"), SavedProgress::FormatList({}, 15));
}

TEST_F(SettlementTest, AScoreBeyondTheIntRangeIsStillANewBest) {
  Sm().GSEStageCollection(EStageCollection::SROCEMODE);
  Sm().GSInfinityMode(true);
  // A best that a wrapped product would lose to: 3 times 800,000,000 is 2,400,000,000, which in 32
  // bits turns into -1,894,967,296.
  Store().SetInt("BESTSCORE", 100);
  player_->_stageMoney = 800'000'000;  // three times it passes the int range
  player_->_bonusMoney = 0;
  Sm().StageUnlock();
  EXPECT_TRUE(Sm()._newBest);
  // The saved best is capped at 2,147,483,647 instead of wrapping.
  EXPECT_EQ(Store().GetInt("BESTSCORE"), std::numeric_limits<int>::max());
}

TEST_F(SettlementTest, ASettlementLandsWhole) {
  // The store is seeded so that the rollback has real earlier values to return to.
  Store().SetString("STAGE1N", SavedProgress::FormatList({}, 15));
  Store().SetString("STAGE1SC", SavedProgress::FormatList({}, 15));
  Store().SetInt("PLAYERMONEY", 1000);
  Store().SetInt("STARALLCOUNT", 0);
  const std::map<std::string, std::string> before = {{"STAGE1N", Store().GetString("STAGE1N")},
                                                     {"STAGE1SC", Store().GetString("STAGE1SC")}};
  Sm().GSEStageCollection(EStageCollection::STAGE_1);
  Sm()._nowStage[0] = 0;
  Sm().GSNowEvaluationScore(kMax + 1);
  player_->_stageMoney = 100;
  {
    // The game dies half-way: the batch around the settlement never commits.
    auto crash = Store().BeginBatch();
    // The settlement's own batch sits inside the outer one, so finishing it makes nothing
    // permanent. When the scope ends without a commit, lists, money and star total are all dropped
    // together.
    Sm().StageUnlock();
  }
  EXPECT_EQ(Store().GetString("STAGE1N"), before.at("STAGE1N"));
  EXPECT_EQ(Store().GetString("STAGE1SC"), before.at("STAGE1SC"));
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), 1000);
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 0);

  (*player_->_stageMap_0_Clear_Normal)[0] = 0;
  (*player_->_stageMap_0_Clear_Normal_StarCount)[0] = 0;
  // Only the store rolled back; memory still held the first clear. With the two entries put back
  // to 0 by hand, this settlement is a first clear again and not a replay.
  Sm().GSNowEvaluationScore(kMax + 1);
  Sm().StageUnlock();
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1N", "", 15)[0], 1);
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1SC", "", 15)[0], 3);
  // Compared with the player's fields and not with fixed sums, because money and star total in
  // memory also kept what the dropped settlement added.
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), player_->_myMoney);
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), player_->_starAllCount);
}

TEST_F(SettlementTest, TheStatisticsLandWithTheirSettlement) {
  Sm().GSEStageCollection(EStageCollection::STAGE_1);
  Sm()._nowStage[0] = 0;
  // Opens a tally and records one perfect burger. It runs again before the second settlement, and
  // the statistics must then show 1, not 2.
  auto play = [&] {
    game::StageTally::Begin(*world);
    game::StageTally::Of(*world).Judged(game::DataCollection::EGuestJudgment::Perfect, 4, false,
                                        game::DataCollection::EGimmick::POSRESET);
    Sm().GSNowEvaluationScore(kMax + 1);
  };
  play();
  {
    auto crash = Store().BeginBatch();  // the game dies before the settlement's batch commits
    Sm().StageUnlock();
  }
  EXPECT_EQ(game::PlayStatistics::Load(Store()).burgersServed, 0);
  EXPECT_EQ(game::PlayStatistics::Load(Store()).achievements[0], 0);

  (*player_->_stageMap_0_Clear_Normal)[0] = 0;
  (*player_->_stageMap_0_Clear_Normal_StarCount)[0] = 0;
  play();
  Sm().StageUnlock();
  const game::PlayStatistics s = game::PlayStatistics::Load(Store());
  EXPECT_EQ(s.burgersServed, 1);
  EXPECT_EQ(s.judgments[0], 1);
  EXPECT_EQ(s.stagesCleared, 1);
  EXPECT_EQ(s.achievements[0], 1) << "the first clear is earned in the same write";
}

// A disk that refuses every write while `full` is set (see tests/support/failing_disk.h).
class FullDiskSettlementTest : public SettlementTest {
 protected:
  void SetUp() override {
    disk_ = &testsupport::FailingDisk::Install();  // before the store opens, so it writes through it
    // The flag is cleared before the base set-up, so whatever that writes is accepted.
    disk_->full = false;
    SettlementTest::SetUp();
  }
  void TearDown() override {
    // Room is given back before the world goes, since quitting tries a refused save once more.
    disk_->full = false;
    SettlementTest::TearDown();
  }
  // Clears stage `index` of the first collection with three stars.
  void Settle(int index) {
    Sm().GSEStageCollection(EStageCollection::STAGE_1);
    Sm()._nowStage[0] = index;
    Sm().GSNowEvaluationScore(kMax + 1);
    // Set for every settlement, because the stage's end clears the earnings; the reputation from
    // SetUp still meets its minimum.
    player_->_stageMoney = 100;
    Sm().StageUnlock();
  }
  std::string Notice() const { return std::string(game::ProgressNotice::Shown(*world, game::NoticeKind::SaveFailed)); }
  // List and star total are saved together, so this sum must equal the saved STARALLCOUNT.
  int SavedStarSum() {
    int sum = 0;
    for (int n : SavedProgress::ReadList(Store(), "STAGE1SC", "", 15)) sum += n;
    return sum;
  }

  testsupport::FailingDisk* disk_ = nullptr;
};

TEST_F(FullDiskSettlementTest, RefusedSavesStayMarkedAndOnScreenUntilOneLandsAndMendsThemAll) {
  disk_->full = true;
  Settle(0);
  Settle(1);
  EXPECT_TRUE(player_->_progressUnsaved);
  EXPECT_EQ(Notice(), "Progress could not be saved: the disk is full");
  EXPECT_EQ(player_->_starAllCount, 6) << "the progress in memory goes on";
  EXPECT_FALSE(Store().HasKey("STARALLCOUNT"));
  EXPECT_FALSE(Store().HasKey("STAGE1SC"));

  // A replay of stage 0 changes no list, yet its save brings the refused ones with it.
  disk_->full = false;
  // Stage 0 already has three stars, so the total stays at 6, and the entry for stage 1 can reach
  // the store only through this save.
  Settle(0);
  EXPECT_FALSE(player_->_progressUnsaved);
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1SC", "", 15),
            (std::vector<int>{3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1N", "", 3), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 6);
  EXPECT_EQ(SavedStarSum(), 6);
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), player_->_myMoney);

  // Refused again, then the disk has room when the game quits: quitting saves it.
  disk_->full = true;
  Settle(2);
  EXPECT_EQ(Notice(), "Progress could not be saved: the disk is full");
  disk_->full = false;
  // Copied now because the player is destroyed with the world on the next line.
  const int money = player_->_myMoney;
  // Destroying the world stands for quitting. The store outlives it, so the checks below can read
  // what was saved: 6 + 3 = 9 stars.
  world.reset();
  EXPECT_EQ(SavedProgress::ReadList(Store(), "STAGE1SC", "", 3), (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(Store().GetInt("STARALLCOUNT"), 9);
  EXPECT_EQ(Store().GetInt("PLAYERMONEY"), money);
}

// The options are kept like the progress: a refusal shows in the banner, naming them, until a
// save lands that holds them (a save point of the progress, or the options' own next write).
TEST_F(FullDiskSettlementTest, RefusedOptionsShowInTheBannerUntilASaveKeepsThem) {
  const Json node = {{"name", "Options"}, {"components", Json::array({{{"type", "OptionManager"}}})}};
  auto& options = *world->Instantiate(node, nullptr, "test").GetComponent<game::OptionManager>();
  disk_->full = true;
  options.RelaxedButton();
  EXPECT_EQ(Notice(), "Options could not be saved: the disk is full");
  EXPECT_TRUE(Gm()._relaxedMode) << "the choice holds for this run";
  // With the progress refused as well, one banner names both instead of one message replacing the
  // other.
  Settle(0);
  EXPECT_EQ(Notice(), "Progress and options could not be saved: the disk is full");
  Step(10);
  EXPECT_EQ(Notice(), "Progress and options could not be saved: the disk is full") << "it stays";

  disk_->full = false;
  Settle(1);
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(Store().GetInt("RELAXED", 0), 1) << "the save point kept the options too";

  disk_->full = true;
  options.MuteButton();
  EXPECT_EQ(Notice(), "Options could not be saved: the disk is full");
  disk_->full = false;
  // The second way out: no stage is settled here, so closing the menu must write the options by
  // itself and clear the banner.
  options.MenuClose();
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(Store().GetInt("MUSICMUTE", 0), 1);
}

}  // namespace
