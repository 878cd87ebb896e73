// The scene files against the layout the game's code looks up: every lookup the code records
// resolves, at the child position the code uses, and every click lands on an object that exists.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "tests/support/scene_lookup_check.h"

namespace {

using test_support::SceneWorld;

std::string Where(const engine::Node& node) {
  std::string path = node.name;
  for (const engine::Node* p = node.Parent(); p != nullptr; p = p->Parent()) path = p->name + "/" + path;
  return path;
}

TEST(SceneLayout, EveryLookedUpObjectIsWhereTheCodeFindsIt) { test_support::ExpectRecordedLookupsResolve(""); }

// Counts the code derives from the layout: stage entries and their panels share the stage
// number, the order display needs one count label per slot after its child 0, and every
// ingredient a stage can use has a barrel under the button row (not under the decoy parent).
TEST(SceneLayout, CountsTheCodeDerivesFromTheLayout) {
  SceneWorld map;
  std::string error;
  ASSERT_TRUE(map.world.LoadSceneNow("StageMapScene", &error)) << error;
  struct Pair {
    const char* entries;
    const char* panels;
    std::size_t count;
  };
  for (const Pair& p :
       {Pair{"StageCanvas/Scroll View/List/StageMap_0/Normal", "Option Canvas/StageOption/Normal", 15},
        Pair{"StageCanvas/Scroll View/List/StageMap_1/Normal", "Option Canvas/StageOption/Normal_Stage2", 12}}) {
    const engine::Node* entries = map.world.FindPath(p.entries);
    const engine::Node* panels = map.world.FindPath(p.panels);
    ASSERT_TRUE(entries && panels) << p.entries;
    EXPECT_EQ(entries->ChildCount(), p.count) << p.entries;
    EXPECT_EQ(panels->ChildCount(), p.count) << p.panels;
    for (const auto& entry : entries->Children())
      for (const char* part : {"ButtonClear", "Pin", "Clear"})
        EXPECT_NE(entry->FindChild(part), nullptr) << Where(*entry) << " lacks " << part;
    for (const auto& entry : entries->Children()) {
      const engine::Node* clear = entry->FindChild("Clear");
      if (clear != nullptr) {
        EXPECT_EQ(clear->ChildCount(), 3u) << Where(*entry);
      }
    }
  }

  SceneWorld game;
  ASSERT_TRUE(game.world.LoadSceneNow("GameScene", &error)) << error;
  const engine::Node* slots = game.world.FindPath("RecipePosition");
  const engine::Node* labels = game.world.FindPath("RecipeUICanvas");
  ASSERT_TRUE(slots && labels);
  EXPECT_GE(slots->ChildCount(), 6u);  // the longest ingredient list of a stage
  EXPECT_EQ(labels->ChildCount(), slots->ChildCount() + 1);
  const engine::Node* row = game.world.FindPath("IngredientUICanvas/IngredientUiButton");
  ASSERT_NE(row, nullptr);
  EXPECT_GE(row->ChildCount(), 7u);  // child 0 and six slot positions
  for (const char* name : {"Lettuce", "Patty", "BBQ_Sauce", "Cheese", "Egg", "Bacon", "Ketchup", "Mustard",
                           "Mayonnaise", "Onion", "Tomato", "Cucumberpng"}) {
    const engine::Node* barrel = row->FindChild(name);
    ASSERT_NE(barrel, nullptr) << name;
    EXPECT_NE(barrel->Parent()->Child(0), barrel) << name << " must not be child 0";
    ASSERT_NE(barrel->FindChild("Open"), nullptr) << name;
    EXPECT_NE(barrel->FindChild("Open")->FindChild("Image"), nullptr) << name;
    EXPECT_NE(barrel->FindChild("Close"), nullptr) << name;
  }
  EXPECT_EQ(game.world.FindPath("GimmickUIBarrelCanvas")->ChildCount(), 0u)
      << "its ingredient-named children are decoys";
  for (const auto& slot : game.world.FindPath("GimmickUIBarrelCanvas_2")->Children())
    EXPECT_NE(slot->FindChild("Close"), nullptr) << Where(*slot);
}

// Every button's click names an object that is in its scene, so no press falls on nothing.
TEST(SceneLayout, ClickTargetsExist) {
  for (const char* scene : {"TitleScene", "StageMapScene", "GameScene"}) {
    SceneWorld w;
    std::string error;
    ASSERT_TRUE(w.world.LoadSceneNow(scene, &error)) << error;
    nlohmann::json doc;
    ASSERT_TRUE(test_support::ReadSceneJson(test_support::kSourceScenes + scene + ".json", doc, error)) << error;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
      for (const auto& c : node.value("components", nlohmann::json::array()))
        for (const auto& call : c.value("onClick", nlohmann::json::array())) {
          const std::string target = call.value("target", std::string());
          if (target.empty()) continue;
          EXPECT_TRUE(w.world.FindPath(target) || w.world.Find(target))
              << scene << ": click target \"" << target << "\"";
        }
      for (const auto& child : node.value("children", nlohmann::json::array())) walk(child);
    };
    for (const auto& root : doc["nodes"]) walk(root);
  }
}

}  // namespace
