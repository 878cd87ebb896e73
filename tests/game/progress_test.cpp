// The player's wallet and map progress, the stage catalogue and the starting of stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/engine_types.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/core_types.h"
#include "game/core/saved_progress.h"
#include "game/flow/flow_types.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/progress/player_script.h"
#include "game/progress/progress_types.h"
#include "game/progress/score_mode.h"
#include "game/progress/stage_catalogue.h"
#include "game/progress/stage_entry.h"
#include "game/shell/answer_notice.h"
#include "game/shell/shell_types.h"
#include "tests/support/test_temp_dir.h"

namespace {

using engine::Node;
using game::PlayerScript;
using game::StageCatalogue;
using game::DataCollection::EIngredientNumber;
using game::DataCollection::EStageCollection;

constexpr double kFrame = 1.0 / 60.0;

// A stage map scene with just the objects the player and the entries look up.
class ProgressTest : public ::testing::Test {
 protected:
  // The types are registered before any component is made from the registry, and the store is
  // hooked into the world before the scene and its managers can ask for settings.
  void SetUp() override {
    engine::RegisterEngineTypes(registry);
    game::RegisterFlowTypes(registry);
    game::RegisterCoreTypes(registry);
    game::RegisterShellTypes(registry);
    game::RegisterProgressTypes(registry);
    dir = test_support::TestTempDir("bunstack_progress_");
    // Clears what an interrupted earlier run may have left behind, so that the store opens empty.
    std::filesystem::remove_all(dir);
    store = engine::SettingsStore::Open(dir / "settings.db");
    // The world gets a plain pointer; the fixture keeps ownership of the store and has to outlast
    // its use.
    world.GetServices().settings = store.get();
    world.CreateEmptyScene("StageMapScene");
    BuildMap();
  }
  void TearDown() override {
    // The world lives on until the fixture is destroyed, so it must let go of the store before the
    // store is closed. The store in turn is closed before its folder is removed, because some
    // platforms refuse to delete an open file.
    world.GetServices().settings = nullptr;
    store.reset();
    std::filesystem::remove_all(dir);
  }

  // A null parent makes a root node. The active flag is the node's own, so an active child of a
  // hidden node stays unseen until its parent is shown.
  Node& Make(const std::string& name, Node* parent, bool active = true) {
    Node& node = world.CreateNode(name, parent);
    node.SetActive(active);
    return node;
  }
  template <class T>
  T& With(Node& node) {
    return node.AddComponent<T>();
  }
  void Label(const std::string& name, Node* parent) { With<engine::Text>(Make(name, parent)); }
  // Appends one stage panel to a list, closed, with its six topping slots and three best stars
  // hidden. Opening an entry fills in the labels and shows as many slots and stars as the stage
  // calls for.
  void Panel(Node* list) {
    Node& panel = Make("Panel", list, false);
    With<engine::Button>(Make("OpenButton", &panel));
    With<engine::Button>(Make("CloseButton", &panel));
    Label("ReautationText", &panel);
    Label("TimeText", &panel);
    Label("Tricks", &panel);
    Node& toppings = Make("Toppings", &panel);
    for (int i = 0; i < 6; ++i) With<engine::Image>(Make("Slot_" + std::to_string(i), &toppings, false));
    Node& best = Make("Best", &Make("StarSlots", &panel));
    for (int i = 0; i < 3; ++i) Make("Star_" + std::to_string(i), &best, false);
  }
  // Builds a map page in its locked state: the Unlock cover is up and the entries are hidden. It
  // returns the "Normal" node that holds the entries, not the page, so tests reach the page
  // through Parent().
  Node& Page(Node& strip, const std::string& name, int entries) {
    Node& page = Make(name, &strip);
    Label("Text", &Make("Progress", &Make("Unlock", &page)));
    Make("Image", &page, false);
    Node& normal = Make("Normal", &page, false);
    // An entry's place in this list is its stage number counted from 0, so StageN3 is child 2.
    // Each starts locked: padlock on, button and pin off.
    for (int i = 0; i < entries; ++i) {
      Node& entry = Make("Stage" + std::to_string(i), &normal);
      Make("Lock", &Make("Base", &entry));
      Make("ButtonClear", &entry, false);
      Make("Pin", &entry, false);
      Node& clear = Make("Clear", &entry);
      // The three stars share one name and are told apart by index.
      for (int s = 0; s < 3; ++s) Make("Star", &clear, false);
    }
    return normal;
  }
  void BuildMap() {
    Node& canvas = Make("StageCanvas", nullptr);
    Node& list = Make("List", &Make("Scroll View", &canvas));
    // The lists hold 15 and 12 entries, the sizes of the two collections in the stage catalogue.
    // The third page has none and serves only for its own lock.
    list0 = &Page(list, "StageMap_0", 15);
    // The first page shows its entries from the start; the other two wait for StageUpdate to find
    // enough stars.
    list0->SetActive(true);
    list1 = &Page(list, "StageMap_1", 12);
    Page(list, "StageMap_2", 0);
    Label("Text", &Make("PlayerMoney", &canvas));
    Label("Text", &Make("AllStar", &canvas));
    Node& notice = Make("Notice", &canvas, false);
    Label("Text", &notice);
    With<game::AnswerNotice>(notice);

    Node& options = Make("Option Canvas", nullptr);
    // Must stay the first child of "Option Canvas", because the tests reach the panels through
    // Child(0).
    Node& root = Make("Options", &options);
    Make("Blur", &root, false);
    Node& normal = Make("Normal", &root);
    // The panels are matched to stages by position too, so each list needs as many panels as its
    // collection has stages.
    for (int i = 0; i < 15; ++i) Panel(&normal);
    Node& normal2 = Make("Normal_Stage2", &root);
    for (int i = 0; i < 12; ++i) Panel(&normal2);
    Make("Hidden", &root);
    Panel(&Make("ScoreStage", &root));
    Label("Money", &Make("Result", &Make("Background", &options)));

    Node& ui = Make("UI Canvas", nullptr);
    Label("Text", &Make("PlayerMoney", &ui));
    Label("Text", &Make("PlayerBonusMoney", &ui));

    Node& truck = Make("PlayerTruck", nullptr);
    // All trucks start hidden, so the one found active was shown by the player script.
    for (int i = 0; i < 5; ++i) Make("Truck_" + std::to_string(i), &truck, false);
  }
  // The player arrives with the game manager's loaded progress; one frame runs its first frame.
  PlayerScript& StartPlayer() {
    // Tests that need other saved progress must change Game()._loaded before this call, since the
    // player takes it over on arrival and in the frame run here.
    PlayerScript& player = With<PlayerScript>(Make("Player", nullptr));
    world.RunFrame(kFrame);
    return player;
  }
  // Runs whole frames until their summed time reaches the given seconds. Zero runs none.
  void RunSeconds(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) world.RunFrame(kFrame);
  }
  std::string TextOf(const std::string& path) { return world.FindPath(path)->GetComponent<engine::Text>()->GetText(); }
  // Looks at a direct child's own flag, so it answers even for entries on a page that is still
  // hidden.
  static bool Shown(Node* entry, const char* child) { return entry->FindChild(child)->ActiveSelf(); }
  game::GameManager& Game() { return *game::GameManager::GetInstance(world); }
  game::StageManager& Stage() { return *game::StageManager::GetInstance(world); }
  // An entry component made by its registered name, as a scene file would.
  game::StageMap& Entry(const std::string& typeName, Node& on) {
    const engine::TypeInfo* info = registry.Find(typeName);
    EXPECT_NE(info, nullptr) << typeName;
    // Attached under its registered type, so the world treats it as that component. The cast that
    // follows throws when the name belongs to something that is not a stage entry.
    auto& component = on.AttachComponent(info->create(), info->type);
    return dynamic_cast<game::StageMap&>(component);
  }

  // Declared before the world, which is built on it: members are destroyed in reverse order, so
  // the registry outlives its user.
  engine::TypeRegistry registry;
  engine::World world{registry};
  std::filesystem::path dir;
  std::unique_ptr<engine::SettingsStore> store;
  // Both point at the "Normal" node of their page and stay valid as long as the scene built in
  // SetUp does.
  Node* list0 = nullptr;
  Node* list1 = nullptr;
};

TEST_F(ProgressTest, SalesDoubleForAcceptedBurgersAndMayGoNegative) {
  PlayerScript& player = StartPlayer();
  struct Case {
    int add, subtract;
    bool accepted;
    // An accepted burger counts twice: (10 - 4) x 2 = 12, refused 6. The doubling applies to
    // losses as well: (3 - 8) x 2 = -10.
    int stageMoney;
  } cases[] = {{10, 4, true, 12}, {10, 4, false, 6}, {3, 8, true, -10}, {3, 8, false, -5}};
  for (const Case& c : cases) {
    // Clears the sums of the case before, so that each row starts from zero.
    player.ResetStage();
    player.SaleAddMoney(c.add);
    player.SaleSubtractMoney(c.subtract);
    player.StageMoneyCalculation(c.accepted);
    EXPECT_EQ(player._stageMoney, c.stageMoney);
    EXPECT_EQ(TextOf("UI Canvas/PlayerMoney/Text"), std::to_string(c.stageMoney));
  }
  // Each call adds 10, and the label shows the running bonus with its plus sign, "+20" after two.
  player.BonusMoneyCalculation();
  player.BonusMoneyCalculation();
  EXPECT_EQ(player._bonusMoney, 20);
  EXPECT_EQ(world.FindPath("UI Canvas/PlayerBonusMoney")->Child(0)->GetComponent<engine::Text>()->GetText(), "+20");
}

TEST_F(ProgressTest, SettlementPaysStarsTimesEarningsAndCountsUpInChain) {
  PlayerScript& player = StartPlayer();
  ASSERT_EQ(player._myMoney, 100);
  ASSERT_EQ(TextOf("StageCanvas/PlayerMoney/Text"), "100");
  player._stageMoney = 30;
  player._bonusMoney = 10;
  // The wallet is paid at once: 3 x (30 + 10) = 120 on top of 100. The result label starts at 0
  // and needs frames to count up, which is why the two are checked at different moments.
  player.StageClearMoneyCalculation(3);
  EXPECT_EQ(player._myMoney, 100 + 3 * 40);
  const std::string money = "Option Canvas/Background/Result/Money";
  EXPECT_EQ(TextOf(money), "0");
  // Stage money, then + bonus, then x stars; each link about 0.5 s after its first wait.
  RunSeconds(1.1);
  EXPECT_EQ(TextOf(money), "30");
  RunSeconds(1.2);
  EXPECT_EQ(TextOf(money), "40");
  RunSeconds(1.5);
  EXPECT_EQ(TextOf(money), "120");
  EXPECT_EQ(player._stageMoney, 0);
  EXPECT_EQ(player._bonusMoney, 0);

  // A losing stage lowers the wallet by stars x (stage money + bonus).
  player._stageMoney = -5;
  player.StageClearMoneyCalculation(2);
  EXPECT_EQ(player._myMoney, 220 - 10);
  RunSeconds(2.5);
  EXPECT_EQ(TextOf(money), "-10");
}

TEST_F(ProgressTest, MoneySaturatesAtTheIntRangeInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // Leaves room for 647 more below the int maximum, while the settlement brings 3 x 3000 = 9000.
  // The wallet stops at the edge, but the label still shows the full 9000.
  Game()._loaded.money = 2147483000;
  PlayerScript& player = StartPlayer();
  player._stageMoney = 3000;
  player.StageClearMoneyCalculation(3);
  EXPECT_EQ(player._myMoney, kMax);
  RunSeconds(4.0);
  EXPECT_EQ(TextOf("Option Canvas/Background/Result/Money"), "9000");

  // A settlement too large for an int: the wallet and the counted-up label stop at the edge.
  player._stageMoney = kMax - 5;
  player._bonusMoney = 10;
  player.StageClearMoneyCalculation(3);
  EXPECT_EQ(player._myMoney, kMax);
  RunSeconds(6.0);
  EXPECT_EQ(TextOf("Option Canvas/Background/Result/Money"), std::to_string(kMax));

  // The lower edge: 3 x -10 = -30 on a wallet only 5 above the minimum. The bonus is 0 from the
  // settlement before.
  player._myMoney = kMin + 5;
  player._stageMoney = -10;
  player.StageClearMoneyCalculation(3);
  EXPECT_EQ(player._myMoney, kMin);

  struct Case {
    int add, subtract;
    bool accepted;
    // The rows overflow in different steps: doubling the maximum, subtracting -5 from it,
    // subtracting 1 from the minimum, and doubling a loss as large as the maximum.
    int stageMoney;
  } sales[] = {{kMax, 0, true, kMax}, {kMax, -5, false, kMax}, {kMin, 1, false, kMin}, {0, kMax, true, kMin}};
  for (const Case& c : sales) {
    player.ResetStage();
    player.SaleAddMoney(c.add);
    player.SaleSubtractMoney(c.subtract);
    player.StageMoneyCalculation(c.accepted);
    // A second calculation on a total already at the edge must leave it there.
    player.StageMoneyCalculation(c.accepted);
    EXPECT_EQ(player._stageMoney, c.stageMoney) << c.add << " - " << c.subtract;
  }
}

TEST_F(ProgressTest, ScoreModeKeepsOnlyAGreaterScore) {
  PlayerScript& player = StartPlayer();
  Stage().GSInfinityMode(true);
  struct Case {
    // The score is 3 stars x stage money. 3 x 100 = 300 only equals the stored 300 and changes
    // nothing, while 3 x 101 = 303 replaces it.
    int stored, stageMoney, best;
  } cases[] = {{0, 0, 0}, {300, 100, 300}, {300, 101, 303}};
  for (const Case& c : cases) {
    game::SavedProgress::WriteBestScore(*store, c.stored);
    player._stageMoney = c.stageMoney;
    player.StageClearMoneyCalculation(3);
    EXPECT_EQ(game::SavedProgress::ReadBestScore(*store), c.best) << c.stored << " vs " << 3 * c.stageMoney;
    // Lets the count-up finish, so that it does not run on into the next case.
    RunSeconds(3.0);
  }
}

TEST_F(ProgressTest, StarTotalOpensTheSecondCollectionAt28AndTheThirdPageAt50) {
  PlayerScript& player = StartPlayer();
  // list1 is the entry list, so its parent is the page with the Unlock cover.
  Node* page1 = list1->Parent();
  Node* page2 = world.FindPath("StageCanvas/Scroll View/List/StageMap_2");
  struct Case {
    int stars;
    bool second, third;
  } cases[] = {{27, false, false}, {28, true, false}, {50, true, true}};
  // The same pages serve all rows, with the stars rising from just below the first limit. 27 must
  // leave both pages locked, 28 opens the second alone, and 50 opens both.
  for (const Case& c : cases) {
    player._starAllCount = c.stars;
    player.StageUpdate(list0, list1);
    EXPECT_EQ(!page1->FindChild("Unlock")->ActiveSelf(), c.second) << c.stars;
    EXPECT_EQ(page1->FindChild("Normal")->ActiveSelf(), c.second) << c.stars;
    // Nothing in the second collection is cleared, so its frontier is the first entry and the pin
    // belongs there once the page opens.
    EXPECT_EQ(Shown(list1->Child(0), "Pin"), c.second) << c.stars;
    EXPECT_EQ(!page2->FindChild("Unlock")->ActiveSelf(), c.third) << c.stars;
  }
}

TEST_F(ProgressTest, MapShowsClearedStagesStarsAndTheFrontierPin) {
  (*Game()._loaded.stage1Clear)[0] = 1;
  (*Game()._loaded.stage1Clear)[1] = 1;
  (*Game()._loaded.stage1Stars)[0] = 3;
  (*Game()._loaded.stage1Stars)[1] = 1;
  PlayerScript& player = StartPlayer();
  world.RunFrame(kFrame);  // the game manager's first arrival on the map places the pin
  // With stages 0 and 1 cleared the count is 2, which is also the index of the next stage to play.
  // That entry gets the pin and the button.
  EXPECT_EQ(player._stageMap_0_Count, 2);
  EXPECT_TRUE(Shown(list0->Child(2), "Pin"));
  EXPECT_TRUE(Shown(list0->Child(2), "ButtonClear"));
  // Open stages lose the padlock that reaches past their button; locked ones keep it.
  const auto locked = [](Node* entry) { return entry->FindPath("Base/Lock")->ActiveSelf(); };
  // Of the first four entries 0 and 1 are cleared and 2 is open, so only entry 3 keeps its
  // padlock.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(locked(list0->Child(static_cast<std::size_t>(i))), i == 3) << i;
  // Three stars light up to index 2. The single star of the second stage lights index 0 and leaves
  // index 1 dark.
  EXPECT_TRUE(list0->Child(0)->FindChild("Clear")->Child(2)->ActiveSelf());
  EXPECT_FALSE(list0->Child(1)->FindChild("Clear")->Child(1)->ActiveSelf());
  EXPECT_TRUE(player._stageMap_0_Clear_Normal == Game()._loaded.stage1Clear) << "shared, not copied";

  // Clearing the frontier moves the pin on; replaying an earlier stage re-shows it.
  player.StageClear(1, list0->Child(2), list0, 2, *player._stageMap_0_Clear_Normal,
                    *player._stageMap_0_Clear_Normal_StarCount, player._stageMap_0_Count);
  EXPECT_EQ(player._stageMap_0_Count, 3);
  EXPECT_FALSE(Shown(list0->Child(2), "Pin"));
  EXPECT_TRUE(Shown(list0->Child(3), "Pin"));
  EXPECT_FALSE(locked(list0->Child(3)));
  // Hidden by hand, so that finding it shown again proves the replay put it back.
  list0->Child(3)->FindChild("Pin")->SetActive(false);
  player.StageClear(1, list0->Child(0), list0, 0, *player._stageMap_0_Clear_Normal,
                    *player._stageMap_0_Clear_Normal_StarCount, player._stageMap_0_Count);
  EXPECT_EQ(player._stageMap_0_Count, 3);
  EXPECT_TRUE(Shown(list0->Child(3), "Pin"));

  // The last stage of the second collection has no next entry to mark.
  for (int i = 0; i < 11; ++i) (*player._stageMap_1_Clear_Normal)[static_cast<std::size_t>(i)] = 1;
  player._stageMap_1_Count = 11;
  player.StageClear(2, list1->Child(11), list1, 11, *player._stageMap_1_Clear_Normal,
                    *player._stageMap_1_Clear_Normal_StarCount, player._stageMap_1_Count);
  EXPECT_EQ(player._stageMap_1_Count, 12);
}

TEST_F(ProgressTest, TruckSkinShownOnTheMapTruck) {
  // Set before the player arrives, so the first frame already shows truck 2. PlayerTruckChange
  // then takes the old and the new number and hides one as it shows the other.
  Game()._loaded.nowTruckSkin = 2;
  PlayerScript& player = StartPlayer();
  Node* truck = world.Find("PlayerTruck");
  EXPECT_TRUE(truck->FindChild("Truck_2")->ActiveSelf());
  player.PlayerTruckChange(2, 4);
  EXPECT_FALSE(truck->FindChild("Truck_2")->ActiveSelf());
  EXPECT_TRUE(truck->FindChild("Truck_4")->ActiveSelf());
  EXPECT_EQ(player.GSPlayerTruckSkin(), game::DataCollection::EPlayerTruckSkin::TRUCK_4);
}

TEST_F(ProgressTest, ASecondPlayerRemovesItself) {
  PlayerScript& first = StartPlayer();
  first._myMoney = 555;
  PlayerScript& second = With<PlayerScript>(Make("Player", nullptr));
  // Read before the frame runs: the second player's node is gone afterwards and the reference with
  // it.
  EXPECT_EQ(second.index, 1);
  world.RunFrame(kFrame);
  EXPECT_EQ(world.FindAll("Player").size(), 1u);
  EXPECT_EQ(PlayerScript::Find(world), &first);
  EXPECT_EQ(first._myMoney, 555);
}

TEST(StageCatalogueTest, RowsFollowTheLevelDesign) {
  const auto& rows = StageCatalogue();
  ASSERT_EQ(rows.size(), game::kStage1Count + game::kStage2Count);
  EXPECT_EQ(rows.front().name, "StageN1");
  EXPECT_EQ(rows[14].name, "StageN15");
  EXPECT_EQ(rows[15].name, "StageN2_1");
  EXPECT_EQ(rows.back().name, "StageN2_12");
  // Rows of the second collection follow those of the first, but their stage numbers begin again
  // at 0: row 15 is stage 0 of the second. A gimmick is set exactly in the rows that have gimmick
  // guests.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int inCollection = static_cast<int>(i < game::kStage1Count ? i : i - game::kStage1Count);
    EXPECT_EQ(rows[i].stageNumber, inCollection) << rows[i].name;
    EXPECT_EQ(rows[i].gimmick.has_value(), rows[i].gimmickGuests) << rows[i].name;
  }

  const game::StageRow& n11 = rows[10];  // the worked example
  EXPECT_EQ(n11.collection, EStageCollection::STAGE_1);
  EXPECT_EQ(n11.guests, 5);
  EXPECT_EQ(n11.toppingMin, 16);
  EXPECT_EQ(n11.toppingMax, 18);
  EXPECT_EQ(n11.ingredients, (std::vector<EIngredientNumber>{EIngredientNumber::LETTUCE, EIngredientNumber::PATTY,
                                                             EIngredientNumber::BBQ_SAUCE, EIngredientNumber::TOMATO,
                                                             EIngredientNumber::CHEESE, EIngredientNumber::EGG}));
  EXPECT_EQ(n11.gimmickGuestNumber, 2);
  EXPECT_EQ(n11.gimmick, game::DataCollection::EGimmick::LID);
  // The number is a stage index, so 10 is StageN11, which opens both StageN12 and StageN13. A rule
  // that looked only at the stage directly before would be wrong for this row.
  EXPECT_EQ(rows[12].opensWhenCleared, 10) << "StageN13 opens with StageN12";
  // Equal limits fix the burgers of the last stage in this collection at exactly 20 toppings.
  EXPECT_EQ(rows[14].toppingMin, 20);
  EXPECT_EQ(rows[14].toppingMax, 20);
  const auto feverWithoutAd =
      std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.fever && !r.advertisement; });
  EXPECT_EQ(feverWithoutAd, 1);
  EXPECT_TRUE(rows[2].fever && !rows[2].advertisement) << "StageN3";
  // Compares addresses, so the lookup has to return a row of the shared table and not a copy.
  EXPECT_EQ(game::FindStageRow(EStageCollection::STAGE_2, 11), &rows.back());
}

TEST(StageCatalogueTest, PanelTextFormats) {
  EXPECT_EQ(game::StageMap::ReautationText(3), "x 3");
  EXPECT_EQ(game::StageMap::TimeText(120.0f), "2:00");
  // Seconds are padded to two digits: 125 s is 2 minutes and 5 seconds, "2:05".
  EXPECT_EQ(game::StageMap::TimeText(125.0f), "2:05");
  // The minute is counted within the hour, so a full hour gives 0 and not 60.
  EXPECT_EQ(game::StageMap::GetMinute(3600.0f), 0);
  using G = game::DataCollection::EGimmick;
  // The gimmick counts only when tricks is set, so the first two rows name a lid that must not
  // appear. The middle dot joins the two parts and is absent when either is missing.
  const struct {
    bool fever, tricks;
    G gimmick;
    const char* text;
  } marks[] = {
      {false, false, G::LID, ""},
      {true, false, G::LID, "FEVER!"},
      {false, true, G::POSRESET, "Tricks: swap"},
      {false, true, G::SELECTTEXT, "Tricks: decoy"},
      {true, true, G::LID, "FEVER!  \u00B7  Tricks: lid"},
      {true, true, G::POSRESET_LID, "FEVER!  \u00B7  Tricks: swap, lid"},
      {false, true, G::POSRESET_SELECT, "Tricks: swap, decoy"},
      {false, true, G::POSRESET_LID_SELECT, "Tricks: swap, lid, decoy"},
  };
  for (const auto& m : marks) EXPECT_EQ(game::StageMap::TricksText(m.fever, m.tricks, m.gimmick), m.text);
}

// A stage's panel shows its toppings as pictures, as many as it uses, and what is special about it.
TEST_F(ProgressTest, APanelShowsItsStagesToppingsFeverAndTricks) {
  PlayerScript& player = StartPlayer();
  // Clears the first twelve stages, so that all three entries below are open and fill in their
  // panels.
  for (int i = 0; i < 12; ++i) (*player._stageMap_0_Clear_Normal)[static_cast<std::size_t>(i)] = 1;
  Node* normal = world.Find("Option Canvas")->Child(0)->FindChild("Normal");
  const struct {
    const char* type;
    int stage;
    std::vector<std::string> pictures;
    const char* marks;
  } cases[] = {
      {"StageN2", 1, {"Lettuce", "Patty", "BBQ_Sauce"}, ""},
      {"StageN12", 11, {"Lettuce", "Patty", "BBQ_Sauce"}, "FEVER!  \u00B7  Tricks: decoy"},
      {"StageN9", 8, {"Bacon", "Lettuce", "BBQ_Sauce", "Patty", "Tomato", "Egg"}, "FEVER!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The entry sits on a loose node outside the map: it finds its panel through its catalogue
    // row, not through its place in the tree.
    Entry(c.type, Make(c.type, nullptr)).MenuOpen();
    Node* panel = normal->Child(static_cast<std::size_t>(c.stage));
    Node* row = panel->FindChild("Toppings");
    // Walks all six slots, so that those beyond the stage's toppings are checked to be hidden as
    // well.
    for (std::size_t i = 0; i < row->ChildCount(); ++i) {
      const bool shown = i < c.pictures.size();
      EXPECT_EQ(row->Child(i)->ActiveSelf(), shown) << i;
      if (shown) {
        EXPECT_EQ(row->Child(i)->GetComponent<engine::Image>()->Sprite(), "Images/Icons/" + c.pictures[i]);
      }
    }
    EXPECT_EQ(panel->FindChild("Tricks")->GetComponent<engine::Text>()->GetText(), c.marks);
  }
}

TEST_F(ProgressTest, EntriesOpenOnlyAfterTheStageBeforeThem) {
  PlayerScript& player = StartPlayer();
  (*player._stageMap_0_Clear_Normal)[0] = 1;
  (*player._stageMap_0_Clear_Normal)[10] = 1;
  (*player._stageMap_1_Clear_Normal)[0] = 1;
  struct Case {
    const char* type;
    EStageCollection collection;
    int stage;
    bool opens;
    const char* reautation;
  } cases[] = {
      {"StageN1", EStageCollection::STAGE_1, 0, true, "x 1"},
      {"StageN2", EStageCollection::STAGE_1, 1, true, "x 2"},
      {"StageN3", EStageCollection::STAGE_1, 2, false, ""},
      {"StageN12", EStageCollection::STAGE_1, 11, true, "x 3"},
      {"StageN13", EStageCollection::STAGE_1, 12, true, "x 3"},
      {"StageN14", EStageCollection::STAGE_1, 13, false, ""},
      {"StageN2_1", EStageCollection::STAGE_2, 0, true, "x 1"},
      {"StageN2_2", EStageCollection::STAGE_2, 1, true, "x 2"},
      {"StageN2_3", EStageCollection::STAGE_2, 2, false, ""},
  };
  Node* root = world.Find("Option Canvas")->Child(0);
  for (const Case& c : cases) {
    Node* panel = root->FindChild(c.collection == EStageCollection::STAGE_1 ? "Normal" : "Normal_Stage2")
                      ->Child(static_cast<std::size_t>(c.stage));
    game::StageMap& entry = Entry(c.type, Make(c.type, nullptr));
    entry.MenuOpen();
    EXPECT_EQ(panel->ActiveSelf(), c.opens) << c.type;
    // A locked entry must not even fill in its panel, so the label is still empty as built.
    EXPECT_EQ(panel->FindChild("ReautationText")->GetComponent<engine::Text>()->GetText(), c.reautation) << c.type;
    if (c.opens) {
      EXPECT_EQ(panel->FindChild("TimeText")->GetComponent<engine::Text>()->GetText(), "2:00");
      entry.MenuClose();
      EXPECT_FALSE(panel->ActiveSelf());
    }
  }
}

// The map answers: a locked entry wobbles and names the stage to clear, an open one shows the
// best stars it earned, and a locked page counts the stars towards it.
TEST_F(ProgressTest, LockedEntriesAnswerPanelsShowBestStarsAndLockedPagesTheirProgress) {
  PlayerScript& player = StartPlayer();
  (*player._stageMap_0_Clear_Normal)[0] = 1;
  (*player._stageMap_0_Clear_Normal_StarCount)[0] = 2;
  player._starAllCount = 12;

  Node& lockedNode = Make("StageN3", nullptr);
  game::StageMap& locked = Entry("StageN3", lockedNode);
  locked.MenuOpen();
  Node* notice = world.FindPath("StageCanvas/Notice");
  EXPECT_TRUE(notice->ActiveSelf());
  EXPECT_EQ(TextOf("StageCanvas/Notice/Text"), "Clear stage 2 first");
  // The turn is there straight after the call, before any frame has run.
  EXPECT_NE(lockedNode.LocalRotation(), 0.0f) << "the lock wobbles";
  // Long enough for both the message and the wobble to end; the entry has to come back to exactly
  // 0.
  RunSeconds(2.0);
  EXPECT_FALSE(notice->ActiveSelf()) << "the message goes after a moment";
  EXPECT_EQ(lockedNode.LocalRotation(), 0.0f) << "and the entry stands upright again";

  Node* root = world.Find("Option Canvas")->Child(0);
  game::StageMap& first = Entry("StageN1", Make("StageN1", nullptr));
  first.MenuOpen();
  Node* best = root->FindChild("Normal")->Child(0)->FindPath("StarSlots/Best");
  EXPECT_TRUE(best->Child(0)->ActiveSelf());
  EXPECT_TRUE(best->Child(1)->ActiveSelf());
  EXPECT_FALSE(best->Child(2)->ActiveSelf());
  first.MenuClose();
  game::StageMap& second = Entry("StageN2", Make("StageN2", nullptr));
  second.MenuOpen();
  // StageN2 is open because StageN1 is cleared, but it has no result of its own, so even its first
  // star stays dark.
  EXPECT_FALSE(root->FindChild("Normal")->Child(1)->FindPath("StarSlots/Best")->Child(0)->ActiveSelf())
      << "a stage not cleared yet has no best stars";

  // The star total was set directly above, so the pages must be updated before their labels can
  // show it.
  player.StageUpdate(list0, list1);
  EXPECT_EQ(TextOf("StageCanvas/Scroll View/List/StageMap_1/Unlock/Progress/Text"), "12 / 28");
  EXPECT_EQ(TextOf("StageCanvas/Scroll View/List/StageMap_2/Unlock/Progress/Text"), "12 / 50");
}

TEST_F(ProgressTest, StartingAStageCopiesItsParametersOnce) {
  StartPlayer();
  // A marker in the other collection's slot: it must still be 7 after a stage of the second
  // collection has started.
  Stage()._nowStage[0] = 7;
  game::StageMap& entry = Entry("StageN2_2", Make("StageN2_2", nullptr));
  auto& normal = dynamic_cast<game::StageNormal&>(entry);
  (*PlayerScript::Find(world)->_stageMap_1_Clear_Normal)[0] = 1;
  entry.MenuOpen();
  // The buttons are collected by the time the panel has opened, and the first is the one that
  // starts the stage. Its press is asserted because all the checks below rest on it.
  ASSERT_EQ(normal._button.size(), 2u);
  ASSERT_TRUE(normal._button[0].Get()->Click());
  EXPECT_TRUE(Game()._fadeAction);
  EXPECT_TRUE(Game().GSReady());
  EXPECT_EQ(Stage().GSEStageCollection(), EStageCollection::STAGE_2);
  EXPECT_EQ(Stage()._nowStage[1], 1);
  EXPECT_EQ(Stage()._nowStage[0], 7) << "the other collection's number stays";
  EXPECT_EQ(Stage()._maxGuest, 5);
  EXPECT_EQ(Stage()._reautationMinNumber, 2);
  EXPECT_EQ(Stage().GSMinStageEvaluation(), 6);
  EXPECT_EQ(Stage().GSMaxStageEvaluation(), 12);
  EXPECT_TRUE(Stage().GSAdvertismentStage());
  EXPECT_EQ(Stage()._ingredientList.size(), 3u);

  // A second press during the fade starts nothing.
  Stage()._maxGuest = 0;
  normal._button[0].Get()->Click();
  EXPECT_EQ(Stage()._maxGuest, 0);
}

TEST_F(ProgressTest, ScoreModeStartsWithoutItsPanelAndShowsTheBestScore) {
  game::SavedProgress::WriteBestScore(*store, 250);
  Node& label = Make("BestScore", nullptr);
  With<engine::Text>(label);
  StartPlayer();
  Stage()._nowStage[0] = 4;
  auto& score = dynamic_cast<game::ScoreMode&>(Entry("ScoreMode", Make("ScoreMode", nullptr)));
  // The entry finds its label by this path, so it is set before the frame that writes the stored
  // score into it.
  score._bestScoreTPath = "BestScore";
  world.RunFrame(kFrame);
  EXPECT_EQ(label.GetComponent<engine::Text>()->GetText(), "250");

  score.StageStart();
  // Score mode is a collection of its own and has no stage number, so the 4 put in above must
  // survive the start.
  EXPECT_EQ(Stage().GSEStageCollection(), EStageCollection::SROCEMODE);
  EXPECT_EQ(Stage()._nowStage[0], 4);
  EXPECT_EQ(Stage()._maxGuest, 200);
  EXPECT_TRUE(Stage().GSInfinityMode());
  EXPECT_TRUE(Stage().GSAdvertismentStage());
  EXPECT_EQ(Stage()._gimmickList, game::DataCollection::EGimmick::RANDOM);
  const auto& sets = game::ScoreMode::IngredientSets();
  // The set is drawn at random, so the test accepts whichever one of the list matches. The
  // comparison covers length and order as well as the ingredients.
  EXPECT_TRUE(std::any_of(sets.begin(), sets.end(), [&](const auto& set) {
    return std::equal(set.begin(), set.end(), Stage()._ingredientList.begin(), Stage()._ingredientList.end());
  }));
  // Reopening in the same visit keeps the drawn set.
  const auto drawn = score._ingredientList;
  // Opening again must not draw anew, or the player could change the ingredients by closing and
  // reopening.
  score.MenuOpen();
  EXPECT_EQ(score._ingredientList, drawn);
}

}  // namespace
