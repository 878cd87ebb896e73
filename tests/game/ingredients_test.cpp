// The burger the player builds: the recipe check's judgments and sale, repeated toppings, the
// order display's labels, the first pieces' heights, and a 20-topping pile standing in the
// real game scene.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/draw/camera.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/guests/guest_manager.h"
#include "game/guests/guest_script.h"
#include "game/guests/hamburger_create.h"
#include "game/guests/hamburger_manager.h"
#include "game/ingredients/assembly_create.h"
#include "game/ingredients/count_label.h"
#include "game/ingredients/ingredient_manager.h"
#include "game/progress/player_script.h"
#include "tests/support/game_world.h"
#include "tests/support/scene_json.h"

namespace {

using game::DataCollection::EGuestJudgment;
using game::DataCollection::EIngredientNumber;
using Json = nlohmann::json;

// The shipped resources and physics, with a scene of the test's own.
struct Kitchen : test_support::GameWorld {
  void Load(const Json& doc) {
    std::string error;
    ASSERT_TRUE(world->LoadSceneFromJson("GameScene", doc, "test", &error)) << error;
    world->RunFrame(0.02);
  }
  template <class T>
  T& On(const char* object) {
    engine::Node* node = world->Find(object);
    EXPECT_NE(node, nullptr) << object;
    T* component = node->GetComponent<T>();
    EXPECT_NE(component, nullptr) << object;
    return *component;
  }
  game::IngredientManager& Picking() { return On<game::IngredientManager>("IngredientManager"); }
  game::AssemblyCreate& Assembly() { return On<game::AssemblyCreate>("AssemblyManager"); }
  engine::Node& Stack() { return *Assembly().ParentObject(); }
};

Json Off(const char* type) { return Json{{"type", type}, {"enabled", false}}; }

// The collaborators of the recipe check, with the guest, the queue and the player switched off
// so only the code under test runs.
Json CounterScene() {
  Json slots = Json::array();
  for (int i = 0; i < 6; ++i)
    slots.push_back({{"name", "Slot_" + std::to_string(i)}, {"position", {-1.9 + 0.62 * i, 3.0}}});
  Json labels = Json::array({{{"name", "Count_0"}}});  // the labels count from child 1
  for (int i = 1; i <= 6; ++i)
    labels.push_back({{"name", "Count_" + std::to_string(i)}, {"active", false}, {"components", {{{"type", "Text"}}}}});
  return {
      {"nodes",
       {{{"name", "HamburgerManager"}, {"components", {{{"type", "HamburgerCreate"}}, {{"type", "HamburgerManager"}}}}},
        {{"name", "AssemblyManager"},
         {"position", {0, -1.6}},
         {"components", {{{"type", "AssemblyCreate"}}, {{"type", "AssemblyManager"}}}}},
        {{"name", "IngredientManager"}, {"components", {{{"type", "IngredientManager"}}}}},
        {{"name", "IngredientRecipe"}, {"components", {{{"type", "IngredientRecipe"}}}}},
        {{"name", "GuestManager"}, {"components", {Off("GuestManager")}}},
        {{"name", "Guest"}, {"components", {Off("GuestScript")}}},
        {{"name", "Player"}, {"components", {Off("PlayerScript")}}},
        {{"name", "RecipePosition"}, {"children", slots}},
        {{"name", "RecipeUICanvas"}, {"children", labels}}}}};
}

struct Counter : Kitchen {
  Counter() {
    Load(CounterScene());
    auto& catalogue = game::GameManager::GetInstance(*world)->_listIngredient;
    catalogue.clear();
    // Prices: ingredient number + 1, so every sum tells which pieces went into it.
    for (int i = 0; i < game::DataCollection::kIngredientCount; ++i) catalogue.push_back({i, "x", i + 1});
    Queue()._nowGuest = true;
    Queue()._guestObj = world->Find("Guest")->Ref();
  }
  game::GuestManager& Queue() { return On<game::GuestManager>("GuestManager"); }
  game::HamburgerManager& Hub() { return On<game::HamburgerManager>("HamburgerManager"); }
  game::PlayerScript& Player() { return On<game::PlayerScript>("Player"); }
  EGuestJudgment Judgment() { return On<game::GuestScript>("Guest").GSGuestJudgment(); }

  // What the guest's order choice does: a fresh stack, the order burger, then showing it.
  void Order(std::initializer_list<EIngredientNumber> toppings) {
    Queue()._nowGuest = true;  // the last guest's leave sequence clears it
    Assembly().ParentObjectCreate();
    auto& builder = On<game::HamburgerCreate>("HamburgerManager");
    engine::Node* burger = builder.ParentObjectCreate();
    builder.OriginalObjectCreate();
    for (EIngredientNumber t : toppings) builder.CreateRecipeHamburger(t);
    Hub().HamburgerSelect(burger->Ref());
  }
  void Press(std::initializer_list<EIngredientNumber> toppings) {
    for (EIngredientNumber t : toppings) (Picking().*game::IngredientManager::PlainOperation(static_cast<int>(t)))();
  }
  std::string Label(int child) {
    return world->Find("RecipeUICanvas")
        ->Child(static_cast<std::size_t>(child))
        ->GetComponent<engine::Text>()
        ->GetText();
  }
};

constexpr auto L = EIngredientNumber::LETTUCE;
constexpr auto P = EIngredientNumber::PATTY;
constexpr auto C = EIngredientNumber::CHEESE;
constexpr auto E = EIngredientNumber::EGG;

TEST(RecipeCheck, JudgmentByMissingAndExtraPieces) {
  struct Row {
    const char* what;
    std::initializer_list<EIngredientNumber> order, pressed;
    EGuestJudgment judgment;
    int points;
  };
  const Row rows[] = {
      {"exact", {L, P}, {L, P}, EGuestJudgment::Perfect, 5},
      {"press order does not matter", {L, P, C}, {C, P, L}, EGuestJudgment::Perfect, 5},
      {"one extra", {L, P}, {L, P, C}, EGuestJudgment::Great, 3},
      {"two extras", {L, P}, {L, E, P, C}, EGuestJudgment::Nice, 2},
      {"three extras", {L, P}, {L, P, C, E, C}, EGuestJudgment::Ok, 1},
      {"four extras", {L, P}, {L, P, C, E, C, E}, EGuestJudgment::Wrong, 0},
      {"one missing", {L, P}, {L}, EGuestJudgment::Wrong, 0},
      {"missing with extras", {L, P}, {L, C}, EGuestJudgment::Wrong, 0},
      {"nothing between the buns", {L}, {}, EGuestJudgment::Wrong, 0},
  };
  for (const Row& row : rows) {
    Counter k;
    k.Order(row.order);
    k.Press(row.pressed);
    k.Picking().BreadButton();
    EXPECT_EQ(k.Judgment(), row.judgment) << row.what;
    EXPECT_EQ(game::StageManager::GetInstance(*k.world)->GSNowEvaluationScore(), row.points) << row.what;
    EXPECT_EQ(k.Hub()._guestFeel, row.judgment != EGuestJudgment::Wrong) << row.what;
    EXPECT_EQ(k.Stack().ChildCount(), row.pressed.size() + 2) << row.what;
  }
}

TEST(RecipeCheck, SaleIsMatchedMinusExtrasDoubledWhenAccepted) {
  struct Row {
    const char* what;
    std::initializer_list<EIngredientNumber> order, pressed;
    int stageMoney;
  };
  // Prices are ingredient number + 1: Lettuce 2, Patty 3, Cheese 5.
  const Row rows[] = {
      {"accepted with an extra", {L, P}, {L, P, C}, 2 * (2 + 3 - 5)},
      {"accepted", {L, P}, {P, L}, 2 * (2 + 3)},
      {"rejected: once, not doubled", {L, P}, {P, C}, 3 - 5},
  };
  for (const Row& row : rows) {
    Counter k;
    k.Order(row.order);
    k.Press(row.pressed);
    k.Picking().BreadButton();
    EXPECT_EQ(k.Player()._stageMoney, row.stageMoney) << row.what;
  }
}

TEST(RecipeCheck, RepeatedToppingNeedsAsManyPieces) {
  Counter k;
  k.Order({P, P});
  k.Press({P, P, P});
  k.Picking().BreadButton();
  EXPECT_EQ(k.Hub()._check, (std::vector<bool>{true, true}));
  EXPECT_EQ(k.Judgment(), EGuestJudgment::Great);  // the third Patty is the extra
}

TEST(OrderDisplay, RepeatedToppingShowsOnePictureWithItsCount) {
  Counter k;
  k.Order({L, P, L});
  const engine::Node* burger = k.Hub()._hamburgerObj.Get();
  ASSERT_EQ(burger->ChildCount(), 4u);
  EXPECT_EQ(burger->Child(0)->name, "OriginalBurger");
  EXPECT_EQ(burger->Child(0)->ChildCount(), 0u);
  const engine::Node* slots = k.world->Find("RecipePosition");
  EXPECT_EQ(burger->Child(1)->WorldPosition().x, slots->Child(0)->WorldPosition().x);
  EXPECT_EQ(burger->Child(2)->WorldPosition().x, slots->Child(1)->WorldPosition().x);
  EXPECT_NE(burger->Child(3)->WorldPosition().x, slots->Child(0)->WorldPosition().x);  // second Lettuce stays
  // ... in the order, but undrawn: the first Lettuce and its label stand for both.
  EXPECT_TRUE(burger->Child(1)->Child(0)->ActiveInHierarchy());
  EXPECT_TRUE(burger->Child(2)->Child(0)->ActiveInHierarchy());
  EXPECT_TRUE(burger->Child(3)->ActiveSelf());
  EXPECT_FALSE(burger->Child(3)->Child(0)->ActiveInHierarchy());
  EXPECT_EQ(k.Label(1), "2");
  EXPECT_EQ(k.Label(2), "1");
  EXPECT_FALSE(k.world->Find("RecipeUICanvas")->Child(3)->ActiveSelf());
  EXPECT_EQ(k.Picking()._textNumber[0], 2);
  EXPECT_EQ(k.Picking()._textNumber[1], 1);
}

// The count never reads negative: a piece too many shows "+1" in red, the next order's count
// is back in the bubble's brown, and the order reveal's alpha is left alone throughout.
TEST(IngredientPicking, APieceTooManyTurnsTheCountRedWithAPlus) {
  Counter k;
  k.Order({L});
  const auto color = [&] {
    return k.world->Find("RecipeUICanvas")->Child(1)->GetComponent<engine::Text>()->GetColor();
  };
  const engine::Color brown = color();
  k.Press({L});
  EXPECT_EQ(k.Label(1), "0");
  EXPECT_EQ(color(), brown);
  k.Press({L});
  EXPECT_EQ(k.Picking()._textNumber[0], -1) << "the count the recipe check reads still goes on down";
  EXPECT_EQ(k.Label(1), "+1");
  EXPECT_NE(color(), brown);
  EXPECT_EQ(color().a, brown.a);
  k.Press({L});
  EXPECT_EQ(k.Label(1), "+2");
  k.Order({L});
  EXPECT_EQ(k.Label(1), "1");
  EXPECT_EQ(color(), brown);
}

TEST(IngredientPicking, CountLookTable) {
  struct Case {
    int left;
    const char* text;
    bool over;
  };
  for (const Case& c : {Case{3, "3", false}, Case{0, "0", false}, Case{-1, "+1", true}, Case{-12, "+12", true},
                        Case{std::numeric_limits<int>::min(), "+2147483648", true}}) {
    const game::CountLook look = game::CountLabelLook(c.left);
    EXPECT_EQ(look.text, c.text) << c.left;
    EXPECT_EQ(look.over, c.over) << c.left;
    EXPECT_EQ(look.color == game::CountLabelLook(1).color, !c.over) << c.left;
  }
}

TEST(IngredientPicking, FirstToppingOfTheStageStartsHigher) {
  Counter k;
  k.Order({L});
  k.Press({L});
  EXPECT_FLOAT_EQ(k.Stack().Child(1)->WorldPosition().y, -0.7f);
  k.Picking().BreadButton();
  k.Order({L});
  k.Press({L});
  ASSERT_EQ(k.Stack().ChildCount(), 2u);
  EXPECT_FLOAT_EQ(k.Stack().Child(1)->WorldPosition().y, -1.0f);
}

// The top bun sits down on the pile at once, wherever the pile stands: the stack parent is off
// the world origin here, so a height mixed up between the parent's space and the world's shows.
TEST(AssemblyPile, TopBunGoesStraightOntoTheNewestPiece) {
  Counter k;
  k.Order({L, P});
  k.Press({L, P});
  for (int frame = 0; frame < 60; ++frame) k.world->RunFrame(1.0 / 60.0);
  ASSERT_NE(k.Stack().WorldPosition().y, 0.0f);
  k.Picking().BreadButton();
  const engine::Node& stack = k.Stack();
  ASSERT_EQ(stack.ChildCount(), 4u);
  const engine::Node& bun = *stack.Child(3);
  const engine::Node& patty = *stack.Child(2);
  EXPECT_EQ(bun.name, "Bread");
  auto halfHeight = [](const engine::Node& n) { return n.GetComponent<engine::BoxCollider2D>()->Size().y / 2; };
  EXPECT_NEAR(bun.WorldPosition().y - halfHeight(bun) - (patty.WorldPosition().y + halfHeight(patty)),
              game::AssemblyCreate::kDropClearance, 1e-4f);
}

TEST(IngredientPicking, WithoutAGuestButtonsDoNothing) {
  Counter k;
  k.Order({L});
  k.Queue()._nowGuest = false;
  k.Press({L, P});
  k.Picking().BreadButton();
  EXPECT_EQ(k.Stack().ChildCount(), 1u);  // the bottom bun only
  EXPECT_EQ(k.Picking()._textNumber[0], 1);
  EXPECT_EQ(k.Judgment(), EGuestJudgment::NORMAL);
}

// Twenty toppings and the bun stand in the shipped game scene, and the player sees all of it:
// on the tray, in front of the counter, under the header and beside the order bubble.
TEST(AssemblyPile, TwentyToppingsStayStandingInSightInTheGameScene) {
  Kitchen k;
  Json scene = test_support::GameSceneWithLineClosed();
  k.Load(scene);
  k.On<game::GuestManager>("GuestManager")._nowGuest = true;
  k.Assembly().ParentObjectCreate();
  // The last stage's ingredients, its orders being the tallest.
  const EIngredientNumber mix[] = {EIngredientNumber::LETTUCE, EIngredientNumber::BACON, EIngredientNumber::BBQ_SAUCE,
                                   EIngredientNumber::EGG,     EIngredientNumber::PATTY, EIngredientNumber::TOMATO};
  for (int i = 0; i < 20; ++i) {
    (k.Picking().*game::IngredientManager::PlainOperation(static_cast<int>(mix[i % 6])))();
    k.world->RunFrame(0.1);  // a quick player, five presses a second
  }
  k.Picking().BreadButton();
  for (int frame = 0; frame < 180; ++frame) k.world->RunFrame(1.0 / 60.0);

  const engine::Node& stack = k.Stack();
  ASSERT_EQ(stack.ChildCount(), 22u);
  const engine::Vec2 bottom = stack.Child(0)->WorldPosition();
  const float tray = k.world->FindPath("BackGround/Tray")->WorldPosition().y;
  EXPECT_GT(bottom.y, tray) << "resting on the tray, not fallen through";
  float below = bottom.y;
  for (std::size_t i = 1; i < stack.ChildCount(); ++i) {
    const engine::Vec2 p = stack.Child(i)->WorldPosition();
    EXPECT_NEAR(p.x, bottom.x, 0.3f) << stack.Child(i)->name << " at " << i;
    EXPECT_GT(p.y, below) << stack.Child(i)->name << " at " << i;
    below = p.y;
  }

  // The frame is the camera's; on the 9:16 screen the header's 1920 reference units span it.
  const float halfHeight = k.world->Find("Main Camera")->GetComponent<engine::Camera>()->OrthographicSize();
  const Json* money = test_support::FindNodeDoc(scene["nodes"], "UI Canvas/PlayerMoney");
  ASSERT_NE(money, nullptr);
  float headerBottom = 0.0f;
  for (const Json& c : (*money)["components"])
    if (c["type"] == "RectTransform") {
      // Anchored to the top: its lower edge lies this many reference units down the screen.
      const float down = -c["anchoredPosition"][1].get<float>() + c["sizeDelta"][1].get<float>() / 2;
      headerBottom = halfHeight * (1.0f - 2.0f * down / 1920.0f);
    }
  auto picture = [](const engine::Node& n) { return n.Child(0)->GetComponent<engine::SpriteRenderer>(); };
  const auto* counter = k.world->FindPath("BackGround/Counter")->GetComponent<engine::SpriteRenderer>();
  const engine::Node* bubble = k.world->Find("Bubble");
  ASSERT_TRUE(bubble && bubble->GetComponent<engine::SpriteRenderer>()) << "the order bubble is a picture of its own";
  const float bubbleLeft = bubble->WorldPosition().x - bubble->GetComponent<engine::SpriteRenderer>()->Size().x / 2;
  for (const auto& piece : stack.Children()) {
    const engine::SpriteRenderer* sprite = picture(*piece);
    ASSERT_NE(sprite, nullptr) << piece->name;
    const engine::Vec2 at = piece->Child(0)->WorldPosition();
    EXPECT_LE(at.y + sprite->Size().y / 2, headerBottom) << piece->name << " runs under the header";
    EXPECT_GE(at.y - sprite->Size().y / 2, -halfHeight) << piece->name;
    EXPECT_LE(at.x + sprite->Size().x / 2, bubbleLeft) << piece->name << " runs under the order bubble";
    EXPECT_TRUE(sprite->LayerIndex() > counter->LayerIndex() ||
                (sprite->LayerIndex() == counter->LayerIndex() && sprite->OrderInLayer() > counter->OrderInLayer()))
        << piece->name << " is drawn behind the counter";
  }
}

}  // namespace
