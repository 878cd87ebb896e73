// The game's manager objects: one of each across scene loads, made on first use, the stage map's
// first showing and the clear it applies, and the log viewer button of the option menu.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/log_viewer.h"
#include "engine/ui/text.h"
#include "game/core/core_types.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/progress/player_script.h"
#include "game/shell/progress_notice.h"
#include "tests/game/core_fixture.h"

namespace {

using core_test::CoreTest;
using core_test::Json;
using game::DataCollection::EChangeScene;
using game::DataCollection::EStageCollection;

using ManagerTest = CoreTest;

// The survivor is checked twice: by address, so a new manager with copied values would fail, and
// by two fields set to values that a fresh manager would not be expected to hold.
TEST_F(ManagerTest, SecondManagerInALaterSceneDestroysItselfAndTheFirstKeepsItsState) {
  // The manager stands before the plain node on purpose: "After" is reached only once the manager
  // has been activated, so it shows whether activation carries on past it.
  sceneDocs["First"] =
      Json::parse(R"({"nodes": [{"name": "GM1", "components": [{"type": "GameManager"}]}, {"name": "After"}]})");
  sceneDocs["Second"] = Json::parse(R"({"nodes": [{"name": "GM2", "components": [{"type": "GameManager"}]}]})");
  Open("First");
  EXPECT_TRUE(world->Find("After")->ActiveInHierarchy()) << "the object after a manager is still activated";
  game::GameManager* first = &Gm();
  EXPECT_EQ(first->GetNode().name, "GM1");
  first->_loaded.money = 4321;
  first->_gameOver = true;
  world->LoadScene("Second");
  Step(2);
  EXPECT_EQ(world->ActiveSceneName(), "Second");
  EXPECT_EQ(world->Find("GM2"), nullptr) << "the duplicate removed its own object";
  // Fatal on a mismatch, because the two checks below read their values through Gm().
  ASSERT_EQ(&Gm(), first);
  EXPECT_EQ(Gm()._loaded.money, 4321);
  EXPECT_TRUE(Gm()._gameOver);
}

// Starts from an empty scene, so the manager can only come from GetInstance itself. The count at
// the end catches a spare object that comparing the returned pointers would miss.
TEST_F(ManagerTest, GetInstanceMakesAnObjectNamedAfterTheTypeOnce) {
  world->CreateEmptyScene("Test");
  EXPECT_EQ(world->Find("StageManager"), nullptr);
  game::StageManager* made = game::StageManager::GetInstance(*world);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetNode().name, "StageManager");
  EXPECT_EQ(game::StageManager::GetInstance(*world), made);
  EXPECT_EQ(world->FindAll("StageManager").size(), 1u);
}

// A stage map with two short collections, its header and the truck.
Json MapScene() {
  // Builds the stages of one collection. The clear button, the pin and the three stars start
  // inactive, so one that is found active later was switched on by the game code and not by the
  // scene.
  auto entries = [](int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
      list.push_back({{"name", "Stage" + std::to_string(i)},
                      {"children", Json::array({
                                       {{"name", "ButtonClear"}, {"active", false}},
                                       {{"name", "Pin"}, {"active", false}},
                                       {{"name", "Clear"},
                                        {"children", Json::array({{{"name", "S0"}, {"active", false}},
                                                                  {{"name", "S1"}, {"active", false}},
                                                                  {{"name", "S2"}, {"active", false}}})}},
                                   })}});
    }
    return list;
  };
  // One collection page. Its stages sit under "Normal" in index order, which lets the test reach
  // stage i as child i.
  auto page = [&](const char* name, int count) {
    return Json{{"name", name},
                {"children", Json::array({{{"name", "Unlock"}},
                                          {{"name", "Image"}, {"active", false}},
                                          {{"name", "Normal"}, {"children", entries(count)}}})}};
  };
  // A header entry keeps its Text component on a child named "Text", the path the header lambda
  // reads.
  auto label = [](const char* name) {
    return Json{{"name", name},
                {"children", Json::array({{{"name", "Text"}, {"components", Json::array({{{"type", "Text"}}})}}})}};
  };
  Json truck = {{"name", "PlayerTruck"}, {"children", Json::array()}};
  // All five trucks start hidden, so the visible Truck_0 at the end of the test is the game's
  // doing.
  for (int i = 0; i < 5; ++i) truck["children"].push_back({{"name", "Truck_" + std::to_string(i)}, {"active", false}});
  // GameManager is the first root, ahead of the roots whose activation the test checks. The third
  // collection has no stages, so the map also has to cope with an empty page.
  return Json{
      {"nodes",
       Json::array({
           {{"name", "GameManager"}, {"components", Json::array({{{"type", "GameManager"}}})}},
           {{"name", "Player"}, {"components", Json::array({{{"type", "PlayerScript"}}})}},
           truck,
           {{"name", "StageCanvas"},
            {"children",
             Json::array(
                 {{{"name", "Scroll View"},
                   {"children", Json::array({{{"name", "List"},
                                              {"children", Json::array({page("StageMap_0", 4), page("StageMap_1", 3),
                                                                        page("StageMap_2", 0)})}}})}},
                  label("PlayerMoney"),
                  label("AllStar")})}},
           {{"name", "Option Canvas"}, {"children", Json::array({{{"name", "Panels"}}})}},
       })}};
}

// Runs in two phases: the state after the first arrival, then the same nodes after a clear.
// StageUnlock settles the money at once, while the pins, stars and header texts are checked only
// after the next step.
TEST_F(ManagerTest, MapShowsTheFirstStageThenAppliesAClearOnItsNextPhysicsStep) {
  sceneDocs["StageMapScene"] = MapScene();
  Open("StageMapScene");
  Step(2);
  auto entry = [&](int i) {
    return world->FindPath("StageCanvas/Scroll View/List/StageMap_0/Normal")->Child(static_cast<std::size_t>(i));
  };
  auto on = [&](int i, const char* path) { return entry(i)->FindPath(path)->ActiveSelf(); };
  auto header = [&](const char* name) {
    return world->FindPath(std::string("StageCanvas/") + name + "/Text")->GetComponent<engine::Text>()->GetText();
  };
  EXPECT_EQ(Gm()._scene, EChangeScene::STAGEMAP);
  for (const char* root : {"PlayerTruck", "StageCanvas", "Option Canvas"})
    EXPECT_TRUE(world->Find(root)->ActiveInHierarchy())
        << root << ": an object kept across loads at creation must not cost the next root its activation";
  // With no progress, stage 0 alone is expected to be playable: it has the pin and the clear
  // button, and stage 1 has no clear button yet.
  EXPECT_TRUE(on(0, "Pin"));
  EXPECT_TRUE(on(0, "ButtonClear"));
  EXPECT_FALSE(on(1, "ButtonClear"));
  EXPECT_EQ(header("PlayerMoney"), "100");
  EXPECT_EQ(header("AllStar"), "0");
  ASSERT_EQ(Sm()._optionObj.Get(), world->Find("Panels"));

  // The stage is settled (in the game scene, normally) and the map applies it on its next step.
  game::PlayerScript& player = *world->Find("Player")->GetComponent<game::PlayerScript>();
  // Everything from here to the score is input to StageUnlock and has to be set before that call.
  // The score of 7 lies between the minimum of 5 and the maximum of 9, and the result is two
  // stars: S1 is lit and S2 is not.
  player._stageMoney = 30;
  Sm().GSEStageCollection(EStageCollection::STAGE_1);
  Sm()._nowStage[0] = 0;
  Sm()._reautationMinNumber = 1;
  Sm()._nowReautation = 1;
  Sm().GSMinStageEvaluation(5);
  Sm().GSMaxStageEvaluation(9);
  Sm().GSNowEvaluationScore(7);
  Sm().StageUnlock();
  // Checked before any step, so the credit comes from StageUnlock itself. The wallet goes from 100
  // to 160, a gain of twice the stage money of 30.
  EXPECT_EQ(player._myMoney, 160);
  Step();
  // The flag is down again after one step, so the same clear is not waiting to be applied a second
  // time.
  EXPECT_FALSE(Sm()._stageClear);
  // The pin moves from stage 0 to stage 1, which also gains its clear button.
  EXPECT_FALSE(on(0, "Pin"));
  EXPECT_TRUE(on(1, "Pin"));
  EXPECT_TRUE(on(1, "ButtonClear"));
  EXPECT_TRUE(on(0, "Clear/S1"));
  EXPECT_FALSE(on(0, "Clear/S2"));
  // The header has caught up with the wallet, and its star total has risen from 0 to the two just
  // earned.
  EXPECT_EQ(header("PlayerMoney"), "160");
  EXPECT_EQ(header("AllStar"), "2");
  EXPECT_TRUE(world->Find("Truck_0")->ActiveSelf());
}

// The option menu's LOG button shows and hides the scene's own (hidden) log viewer; no second
// viewer is made.
TEST_F(ManagerTest, LogViewerButtonTogglesTheScenesViewerOnSuccessiveClicks) {
  // The viewer is inactive in the scene and the button sits deep under the option canvas, so the
  // hook has to find both by searching the scene.
  sceneDocs["StageMapScene"] = Json::parse(R"({"nodes": [
    {"name": "GameManager", "components": [{"type": "GameManager"}]},
    {"name": "Option Canvas", "children": [{"name": "OptionMenu", "children": [{"name": "OptionBackground", "children": [
      {"name": "LogViewerButton", "components": [{"type": "Button"}]}]}]}]},
    {"name": "Log Viewer", "active": false, "components": [{"type": "LogViewer"}]}]})");
  Open("StageMapScene");
  Step(2);  // the first arrival hooks the button
  engine::Button* button = world->Find("LogViewerButton")->GetComponent<engine::Button>();
  engine::Node* viewer = world->FindPath("Log Viewer");
  // The viewer starts hidden, so the clicks show, hide and show it. The third click proves that
  // hiding it did not lose the viewer or the hook.
  for (bool shown : {true, false, true}) {
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(viewer->ActiveSelf(), shown);
  }
  // The component's own state has to agree with its node's active flag.
  EXPECT_TRUE(viewer->GetComponent<engine::LogViewer>()->IsShown());
  EXPECT_EQ(world->FindAll(game::kLogViewerName).size(), 1u);
}

}  // namespace
