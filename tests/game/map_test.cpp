// Paging the stage map, the map's turning decorations, the truck garage and the map truck, on the
// stage map scene file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/runtime/engine_types.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/game_types.h"
#include "game/map/drag_snapper.h"
#include "game/map/player_truck_script.h"
#include "game/map/stage_map_sky.h"
#include "game/map/stage_map_tile.h"
#include "game/map/truck_drag_snapper.h"
#include "game/progress/player_script.h"
#include "tests/support/scene_json.h"
#include "tests/support/shipped_scene_test.h"

namespace {

using engine::Node;
using nlohmann::json;

// One frame at 60 per second; the per-frame amounts checked below are measured with this step.
constexpr double kFrame = 1.0 / 60.0;
const std::string kScenes = std::string(BUNSTACK_SOURCE_ASSETS) + "/Scenes/";
// Ends in a slash so that a child's name can be appended directly. kList has none, and its users
// add their own.
constexpr const char* kMenu = "Option Canvas/TruckMenu/TruckBackground/";
constexpr const char* kList = "StageCanvas/Scroll View/List";

// The stage map with only the objects the map and the garage use (the managers make themselves).
json MapDocument(bool singlePage) {
  json scene = test_support::ReadJson(kScenes + "StageMapScene.json");
  const std::set<std::string> keep{"Player", "StageCanvas", "PlayerTruck", "Option Canvas"};
  json roots = json::array();
  // Keeps whole root objects with their children. Dropping the scene's managers is harmless here
  // because GetInstance makes one when it is first asked for.
  for (json& n : scene["nodes"])
    if (keep.count(n["name"].get<std::string>())) roots.push_back(n);
  scene["nodes"] = roots;
  if (singlePage) {
    json& pages = test_support::FindNodeDoc(scene["nodes"], kList)->at("children");
    // Keeps the first page and erases the rest, so the map has no page to turn to.
    pages.erase(pages.begin() + 1, pages.end());
  }
  return scene;
}

test_support::WorldOptions MapWorld() {
  test_support::WorldOptions options;
  options.audio = false;
  options.folderPrefix = "bunstack_map_";
  return options;
}

// Each case follows the same order: Fresh for a clean world, then any saved values set on the
// GameManager, then Load. Values set after Load would come too late, since the map picks its
// opening page while loading. SetUp provides the full map, so a test with a single case can call
// Load straight away.
class MapTest : public test_support::ShippedSceneTest {
 protected:
  MapTest() : ShippedSceneTest(MapWorld()) {}
  void SetUp() override {
    ShippedSceneTest::SetUp();
    sceneDocs["StageMapScene"] = MapDocument(false);
  }
  // A new run on a fresh install (the previous world and its store are dropped first).
  void Fresh(bool singlePage = false) {
    FreshInstall();
    // Set on each call, since the case before may have used the other page count.
    sceneDocs["StageMapScene"] = MapDocument(singlePage);
  }
  void Load() { Open("StageMapScene", 1); }
  void Frame() { world->RunFrame(kFrame); }
  void Run(double seconds) {
    // Runs whole frames until their summed time reaches the given seconds, so 0.5 is about 30
    // frames.
    for (double t = 0; t < seconds; t += kFrame) Frame();
  }
  Node& At(const std::string& path) {
    Node* node = world->FindPath(path);
    // A fatal assertion cannot be used in a function that returns a value, so a wrong path is
    // reported here by name.
    EXPECT_NE(node, nullptr) << path;
    return *node;
  }
  // Reads the node's own flag, not its ancestors', so a node can count as shown while a parent is
  // hidden.
  bool Shown(const std::string& path) { return At(path).ActiveSelf(); }
  game::DragSnapper& Map() { return *At("StageCanvas/Scroll View").GetComponent<game::DragSnapper>(); }
  game::PlayerScript& Player() { return *game::PlayerScript::Find(*world); }
  engine::SettingsStore& Store() { return *store; }
  // The list moves and the pages keep their places in it, so turning to a later page makes this
  // value smaller.
  float StripX() { return At(kList).LocalPosition().x; }

  // Opens the truck menu and lets the carousel make its first display.
  game::TruckDragSnapper& OpenGarage() {
    At("Option Canvas/TruckMenu/TruckBackground").SetActive(true);
    Run(0.1);
    return *At(std::string(kMenu) + "Scroll View").GetComponent<game::TruckDragSnapper>();
  }
  bool Menu(const std::string& child) { return Shown(kMenu + child); }
};

// Paging moves the strip by kPageSpacing, while the scene file decides where the pages really are.
// The strip's width per page and both gaps between neighbours have to match that constant, or a
// turn would come to rest between two pages.
TEST_F(MapTest, StripStepsOnePageAsFarAsItFirstPlacesOne) {
  Load();
  const auto* list = At(kList).GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(list->Size().x / static_cast<float>(Map()._count), game::DragSnapper::kPageSpacing);
  for (int page = 1; page < 3; ++page)
    EXPECT_FLOAT_EQ(At(std::string(kList) + "/StageMap_" + std::to_string(page)).LocalPosition().x -
                        At(std::string(kList) + "/StageMap_" + std::to_string(page - 1)).LocalPosition().x,
                    game::DragSnapper::kPageSpacing);
}

TEST_F(MapTest, ArrowsHideAtTheEndsAndPressesThereDoNothing) {
  // The expected arrows depend on the page alone: none to the left on page 0, none to the right on
  // page 2. The single page counts as page 0, so its right arrow stays visible although pressing
  // it leads nowhere.
  struct Case {
    const char* name;
    bool singlePage;
    int startPage;
    bool pressRight;
    bool leftShown, rightShown;
  } cases[] = {
      {"first page, left", false, 0, false, false, true},
      {"last page, right", false, 2, true, true, false},
      {"single page, right", true, 0, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh(c.singlePage);
    // Has to come before Load, which opens the map on this page.
    game::GameManager::GetInstance(*world)->_loaded.stagePage = c.startPage;
    Load();
    // Taken after loading and before the press, so the comparison covers the press alone.
    const float x = StripX();
    c.pressRight ? Map().Right() : Map().Left();
    // About 30 frames, enough for a wrongly started glide to show in the strip's position.
    Run(0.5);
    EXPECT_EQ(Map()._page, c.startPage);
    EXPECT_EQ(Player()._stagePage, c.startPage);
    EXPECT_FLOAT_EQ(StripX(), x);
    EXPECT_EQ(Shown("StageCanvas/Left"), c.leftShown);
    EXPECT_EQ(Shown("StageCanvas/Right"), c.rightShown);
  }
}

// A hand-edited page number off the map opens the nearest page, arrows and all, exactly as
// that page's own number would.
TEST_F(MapTest, ASavedPageOffTheMapOpensTheNearestPage) {
  // Builds a whole new world on each call and returns where the strip stands, so two saved numbers
  // can be compared without sharing state.
  const auto openAt = [&](int saved) {
    Fresh();
    game::GameManager::GetInstance(*world)->_loaded.stagePage = saved;
    Load();
    return StripX();
  };
  const struct {
    int saved;
    int nearest;
    bool leftShown, rightShown;
  } cases[] = {{99, 2, true, false}, {-7, 0, false, true}, {3, 2, true, false}};
  // The valid page is opened first for its position and the saved number second, so the checks
  // that follow look at the world with the odd number. The cases are far past the end (99 gives
  // 2), below zero (-7 gives 0) and just one past the last page (3 gives 2).
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    const float expectedX = openAt(c.nearest);
    EXPECT_FLOAT_EQ(openAt(c.saved), expectedX);
    EXPECT_EQ(Map()._page, c.nearest);
    EXPECT_EQ(Player()._stagePage, c.nearest);
    EXPECT_EQ(Shown("StageCanvas/Left"), c.leftShown);
    EXPECT_EQ(Shown("StageCanvas/Right"), c.rightShown);
    // Presses away from the end that the map opened on. Had the page kept its saved number, the
    // arrow would step from there and not from the page on show.
    c.nearest == 0 ? Map().Right() : Map().Left();
    EXPECT_NE(Map()._page, c.nearest) << "the arrow works";
  }
}

TEST_F(MapTest, TwoQuickRightPressesGlideToTheSecondPageAndItOpensThereAgain) {
  Load();
  const float start = StripX();
  Map().Right();
  EXPECT_TRUE(Shown("StageCanvas/Left"));
  EXPECT_TRUE(Shown("StageCanvas/Right"));
  // One frame lets the first glide start without finishing, so the second press arrives in
  // mid-glide and has to add a page to the target.
  Frame();
  Map().Right();
  Run(4.0);
  // Two full pages from the start, however far the strip had come when the second press landed.
  const float second = start - 2.0f * game::DragSnapper::kPageSpacing;
  // A glide only has to end close to its target, hence the tolerance. After the reload below the
  // strip is placed directly and has to match the same position as a float.
  EXPECT_NEAR(StripX(), second, 0.1f);
  EXPECT_FALSE(Map()._isScroll);
  EXPECT_EQ(Player()._stagePage, 2);
  // The player keeps the position as well as the page number, and both have to describe the page
  // the strip came to rest on.
  EXPECT_NEAR(Player()._stagePos.x, second, 0.1f);
  EXPECT_TRUE(Shown("StageCanvas/Left"));
  EXPECT_FALSE(Shown("StageCanvas/Right"));

  // Back from a stage: the map is rebuilt and opens on that page at once.
  auto load = world->LoadScene("StageMapScene");
  // Loading takes a number of frames that the test does not fix. It waits for at most ten, so a
  // load that never ends fails at the assertion below.
  for (int i = 0; i < 10 && !load->done; ++i) Frame();
  ASSERT_TRUE(load->done);
  Frame();
  EXPECT_EQ(Map()._page, 2);
  // Placed and not glided: one frame after the load nothing is scrolling any more.
  EXPECT_FALSE(Map()._isScroll);
  EXPECT_FLOAT_EQ(StripX(), start - 2.0f * game::DragSnapper::kPageSpacing);
  EXPECT_FALSE(Shown("StageCanvas/Right"));
}

// The first collection's entries as the player finds them: every padlock, pin and star on the
// map says what a tap on that stage does. The thirteenth stage opens together with the twelfth,
// and the fourteenth opens after the thirteenth, whether or not the twelfth is cleared.
TEST_F(MapTest, TheMapShowsWhatEachStageTapDoesAsTheUnlockRulesStandNotAsAPrefix) {
  // Stage numbers count from 0 in this test, while the scene's names count from 1: index 11 is the
  // twelfth stage, node StageN12 and panel Panel_12.
  constexpr int kStages = 15;
  struct Case {
    const char* name;
    std::set<int> cleared;  // stage numbers, each cleared with two stars
    // The index of the one stage that carries the pin. It is -1 when no stage is left to clear,
    // which matches no index in the loop, so every pin has to be hidden.
    int pin;
    std::set<int> open;  // from stage 11 on (every earlier one is cleared and open)
  } cases[] = {
      {"eleven cleared", {}, 11, {11, 12}},
      {"the thirteenth cleared before the twelfth", {12}, 11, {11, 12, 13}},
      {"every stage cleared", {11, 12, 13, 14}, -1, {11, 12, 13, 14}},
  };
  // In the second case index 12 is cleared and 11 is not. Index 13 is open all the same and the
  // pin stays on 11, so neither can come from simply counting the cleared stages.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    game::GameManager& gm = *game::GameManager::GetInstance(*world);
    gm._scene = game::DataCollection::EChangeScene::STAGEMAP;  // the first arrival draws the stars
    // Clears and stars are written to the loaded save before Load, since the map is drawn from
    // them on arrival.
    for (int i = 0; i < kStages; ++i) {
      const bool cleared = i < 11 || c.cleared.count(i) > 0;
      (*gm._loaded.stage1Clear)[static_cast<std::size_t>(i)] = cleared ? 1 : 0;
      (*gm._loaded.stage1Stars)[static_cast<std::size_t>(i)] = cleared ? 2 : 0;
    }
    Load();
    Frame();
    const std::string list = std::string(kList) + "/StageMap_0/Normal/";
    for (int i = 0; i < kStages; ++i) {
      SCOPED_TRACE(i + 1);
      const std::string entry = list + "StageN" + std::to_string(i + 1);
      const bool open = i < 11 || c.open.count(i) > 0;
      const bool cleared = i < 11 || c.cleared.count(i) > 0;
      EXPECT_EQ(Shown(entry + "/Base/Lock"), !open);
      EXPECT_EQ(Shown(entry + "/ButtonClear"), open);
      EXPECT_EQ(Shown(entry + "/Pin"), i == c.pin);
      EXPECT_EQ(Shown(entry + "/Clear/Star_1"), cleared);
      // Two stars light Star_1, and the third star, Star_2, has to stay dark even on a cleared
      // stage.
      EXPECT_FALSE(Shown(entry + "/Clear/Star_2"));
      // A tap lands on the clear button where it shows, else on the locked base.
      const std::string panel = "Option Canvas/StageOption/Normal/Panel_" + std::to_string(i + 1);
      // The tap goes to the button a player would hit, which ties the drawn padlock to what the
      // click really does.
      Node& tapped = At(entry + (open ? "/ButtonClear" : "/Base"));
      EXPECT_TRUE(tapped.GetComponent<engine::Button>()->Click());
      EXPECT_EQ(Shown(panel), open) << "a padlocked stage opens nothing, an open one its panel";
      // Closes the panel again, so that it does not stay open while the next stage is tapped.
      At(panel).SetActive(false);
    }
  }
}

// Sky and sails turn in opposite directions. Both the angle each script keeps and the rotation of
// its node are checked, since one could change without the other.
TEST_F(MapTest, SkyAndTileTurnATenthOfADegreeAFrameAndWrapAtAFullTurn) {
  Load();
  const std::string image = std::string(kList) + "/StageMap_0/Image/";
  auto& sky = *At(image + "Sky").GetComponent<game::StageMapSky>();
  auto& tile = *At(image + "Windmill/Sails").GetComponent<game::StageMapTile>();
  // The starting angles are read and not assumed, because frames have already run during loading.
  const float sky0 = sky._objRotationZ, tile0 = tile._objRotationZ;
  Frame();
  EXPECT_NEAR(sky._objRotationZ, sky0 - 0.1f, 1e-4f);
  EXPECT_NEAR(tile._objRotationZ, tile0 + 0.1f, 1e-4f);
  EXPECT_NEAR(At(image + "Sky").LocalRotation(), sky._objRotationZ, 1e-4f);
  EXPECT_NEAR(At(image + "Windmill/Sails").LocalRotation(), tile._objRotationZ, 1e-4f);
  // One step from a full turn: -359.95 less 0.1 passes -360, and 359.95 plus 0.1 passes 360. The
  // angle then restarts at exactly 0, and the 0.05 left over is dropped.
  sky._objRotationZ = -359.95f;
  tile._objRotationZ = 359.95f;
  Frame();
  EXPECT_EQ(sky._objRotationZ, 0.0f);
  EXPECT_EQ(tile._objRotationZ, 0.0f);
}

TEST_F(MapTest, FreshGarageShowsTheOwnedSkinInUseAndPricesOnTheOthers) {
  Load();
  game::TruckDragSnapper& garage = OpenGarage();
  EXPECT_TRUE(Menu("Money/SelectTruck"));
  EXPECT_FALSE(Menu("Buy"));
  EXPECT_FALSE(Menu("Select"));
  EXPECT_FALSE(Menu("Left"));
  EXPECT_TRUE(Menu("Right"));
  // Indexed by page. Entry 0 is a placeholder, as the first skin is owned and the loop starts at
  // page 1.
  const char* prices[] = {"", "10,000", "20,000", "50,000", "100,000"};
  for (int page = 1; page < 5; ++page) {
    SCOPED_TRACE(page);
    garage.Right();
    // About 12 frames: the labels and buttons already belong to the new page here, while the strip
    // gets its time to settle after the loop.
    Run(0.2);
    EXPECT_EQ(At(std::string(kMenu) + "Money/TruckMoney").GetComponent<engine::Text>()->GetText(), prices[page]);
    EXPECT_TRUE(Menu("Money/TruckMoney"));
    EXPECT_TRUE(Menu("Money/MoneyImage"));
    EXPECT_TRUE(Menu("Buy"));
    EXPECT_FALSE(Menu("Money/SelectTruck"));
  }
  EXPECT_FALSE(Menu("Right"));
  EXPECT_TRUE(Menu("Left"));
  Run(3.0);
  // The page's place in the list and the list's own offset cancel out when the page is centred in
  // the viewport.
  EXPECT_NEAR(At(std::string(kMenu) + "Scroll View/Viewport/List").LocalPosition().x +
                  At(std::string(kMenu) + "Scroll View/Viewport/List/Page_4").LocalPosition().x,
              0.0f, 0.1f);
  // The page on show is active and its neighbour is switched off.
  EXPECT_TRUE(Menu("Scroll View/Viewport/List/Page_4"));
  EXPECT_FALSE(Menu("Scroll View/Viewport/List/Page_3"));
}

// BUY is greyed while the wallet is short of the shown price, and in full colour once it holds
// it; greyed, it still answers a tap (the test above).
TEST_F(MapTest, BuyLooksOutOfReachWhileTheWalletIsShort) {
  // The first two amounts are one short of the price and exactly the price, so holding just enough
  // has to count as affordable.
  struct Case {
    int money;
    bool affordable;
  } cases[] = {{9999, false}, {10000, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    Fresh();
    Load();
    game::TruckDragSnapper& garage = OpenGarage();
    // Set before the page turn and read without running a frame after it, so Right itself has to
    // colour the button from the current wallet.
    Player()._myMoney = c.money;
    garage.Right();  // the 10,000 truck
    ASSERT_TRUE(Menu("Buy"));
    const engine::Node& buy = At(std::string(kMenu) + "Buy");
    const engine::Color tint = buy.GetComponent<engine::Image>()->GetColor();
    const engine::Color label = buy.Child(0)->GetComponent<engine::Text>()->GetColor();
    // Comparing with the expected flag covers both directions: pure white when the price can be
    // paid, some other tint when it cannot. The label is judged by its alpha alone.
    EXPECT_EQ(tint == (engine::Color{255, 255, 255, 255}), c.affordable);
    EXPECT_EQ(label.a == 255, c.affordable);
  }
}

TEST_F(MapTest, BuyingTakesThePriceOnlyWhenTheWalletHoldsIt) {
  struct Case {
    int money;
    int moneyAfter;
    bool bought;
  } cases[] = {{9999, 9999, false}, {10000, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.money);
    Fresh();
    Load();
    game::TruckDragSnapper& garage = OpenGarage();
    garage.Right();
    Player()._myMoney = c.money;
    // The resting place is taken before the press, because a refusal moves this node.
    const engine::Vec2 priceHome = At(std::string(kMenu) + "Money").LocalPosition();
    garage.BuyButton();
    // One frame is enough for a refusal to show its notice and for the shake to displace the
    // price.
    Frame();
    EXPECT_EQ(Menu("Notice"), !c.bought) << "too little money says so";
    EXPECT_EQ(At(std::string(kMenu) + "Notice/Text").GetComponent<engine::Text>()->GetText(),
              c.bought ? "" : "Not enough money");
    EXPECT_EQ(At(std::string(kMenu) + "Money").LocalPosition() != priceHome, !c.bought) << "and shakes the price";
    // If the first press bought the truck, this one lands on an owned skin with an empty wallet
    // and must change nothing. If it was refused, the new shake must not take the displaced
    // position as its resting place.
    garage.BuyButton();  // a second refusal while the first still shakes
    // Long enough for the notice to close and for the shake to end.
    Run(2.0);
    EXPECT_FALSE(Menu("Notice"));
    EXPECT_EQ(At(std::string(kMenu) + "Money").LocalPosition(), priceHome) << "the price comes back to rest";
    EXPECT_EQ(Player()._myMoney, c.moneyAfter);
    // The fallback of -1 tells a missing key from a stored 0, which is the right balance after a
    // purchase with exactly 10,000.
    EXPECT_EQ(Store().GetInt("PLAYERMONEY", -1), c.moneyAfter);
    EXPECT_EQ((*Player()._playerTruckInven)[1], c.bought ? 1 : 0);
    // Every buy attempt saves the whole progress.
    EXPECT_EQ(Store().GetString("TRUCKTYPE"), c.bought ? "1,1,0,0,0" : "1,0,0,0,0");
    // A purchase replaces the buy button with the select button; owning the skin does not yet put
    // it to use.
    EXPECT_EQ(Menu("Buy"), !c.bought);
    EXPECT_EQ(Menu("Money/BuyTruck"), c.bought);
    EXPECT_EQ(Menu("Select"), c.bought);
    if (c.bought) {
      EXPECT_EQ(Store().GetString("TRUCKTYPE"), "1,1,0,0,0");
      EXPECT_EQ(At("StageCanvas/PlayerMoney/Text").GetComponent<engine::Text>()->GetText(), "0");
    }
  }
}

TEST_F(MapTest, BuyOnAnOwnedSkinDoesNothingAndSelectSwapsTheMapTruck) {
  Load();
  game::TruckDragSnapper& garage = OpenGarage();
  // More than the 10,000 of the next skin, so the same wallet serves the purchase further down.
  Player()._myMoney = 50000;
  garage.BuyButton();  // skin 0, owned from the start
  EXPECT_EQ(Player()._myMoney, 50000);
  // Unlike a refused purchase, which still saves, a press on an owned skin returns without writing
  // to the store at all.
  EXPECT_FALSE(Store().HasKey("PLAYERMONEY"));
  EXPECT_FALSE(Store().HasKey("TRUCKTYPE"));

  garage.Right();
  garage.BuyButton();
  // Works on the skin just bought, so it has to follow BuyButton.
  garage.SelectButton();
  EXPECT_TRUE(Menu("Money/SelectTruck"));
  EXPECT_FALSE(Menu("Select"));
  // The truck on the map changes at once, ahead of the save.
  EXPECT_TRUE(Shown("PlayerTruck/Truck_1"));
  EXPECT_FALSE(Shown("PlayerTruck/Truck_0"));
  // With -1 as the fallback, reading 0 means the key was stored with the old skin before the
  // choice was made.
  EXPECT_EQ(Store().GetInt("NOWTRUCKTYPE", -1), 0) << "the choice is saved when the menu closes";
  garage.PlayerTruckSelectBackendServerSave();
  EXPECT_EQ(Store().GetInt("NOWTRUCKTYPE", -1), 1);
}

TEST_F(MapTest, MapTruckBobsRocksAndTurnsItsWheelsWithinItsLimits) {
  Load();
  Node& body = At("PlayerTruck/Truck_0/Truck");
  // The extremes start from the loaded position and from no tilt, so they widen only as far as the
  // truck really moves.
  const float y0 = body.WorldPosition().y;
  float lowest = y0, highest = y0, tiltMin = 0, tiltMax = 0;
  // 200 frames are a little over three seconds, time enough for the body to reach both its lowest
  // point and its tilt.
  for (int frame = 0; frame < 200; ++frame) {
    Frame();
    lowest = std::min(lowest, body.WorldPosition().y);
    highest = std::max(highest, body.WorldPosition().y);
    tiltMin = std::min(tiltMin, body.LocalRotation());
    tiltMax = std::max(tiltMax, body.LocalRotation());
  }
  // The bob goes down from the resting height by about 0.052 and comes back, so the highest point
  // stays at rest level within 0.01.
  EXPECT_NEAR(lowest, y0 - 0.052f, 0.003f);
  EXPECT_LT(highest, y0 + 0.01f);
  EXPECT_GE(tiltMin, -0.66f);
  EXPECT_LE(tiltMax, 0.66f);
  // Without this lower bound a truck that did not rock at all would meet the two limits above.
  EXPECT_LT(tiltMin, -0.5f);
  const auto& truck = *At("PlayerTruck/Truck_0").GetComponent<game::PlayerTruckScript>();
  // The wheel angle runs downwards and has to wrap before it gets to a full negative turn.
  EXPECT_GT(truck._wheelRotationZ, -360.0f);
  // Compared exactly, so both wheels have to be given the same angle.
  EXPECT_EQ(At("PlayerTruck/Truck_0/TruckWheel_0").LocalRotation(),
            At("PlayerTruck/Truck_0/TruckWheel_1").LocalRotation());
}

}  // namespace
