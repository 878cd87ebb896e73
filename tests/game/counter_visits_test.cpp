// Guest after guest at the counter of the shipped game scene: the order bubble stays up for every
// order, whatever way the guest before left, and a fever lasts its 20 seconds of stage time
// however many served fever guests are still on their way out; a served burger flies off as one
// picture, out of the physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/clock_text.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/guests/guest_manager.h"
#include "game/guests/guest_script.h"
#include "game/ingredients/assembly_manager.h"
#include "game/ingredients/ingredient_manager.h"
#include "game/progress/player_script.h"
#include "tests/support/game_world.h"
#include "tests/support/scene_json.h"

namespace {

namespace fs = std::filesystem;
using game::DataCollection::EIngredientNumber;

constexpr double kFrame = 1.0 / 60.0;
constexpr float kPatience = 12.0f;  // more than the ten seconds a guest needs to count towards a fever

class CounterVisits : public ::testing::Test {
 protected:
  void SetUp() override {
    world->CreateEmptyScene("StageMapScene");
    // What a stage panel copies in before the game scene loads.
    game::StageManager& sm = Stage();
    sm._maxGuest = 5;
    sm._maxTime = kPatience;
    sm._gameAllTimeStage = 120.0f;
    sm._toppingMin = 2;
    sm._toppingMax = 4;
    sm._ingredientList = {EIngredientNumber::LETTUCE, EIngredientNumber::PATTY};
    game::GameManager::GetInstance(*world)->GSReady(true);
    std::string error;
    ASSERT_TRUE(world->LoadSceneFromJson(
        "GameScene", test_support::ReadJson(fs::path(BUNSTACK_SOURCE_ASSETS) / "Scenes/GameScene.json"), "GameScene",
        &error))
        << error;
    ASSERT_TRUE(RunUntil([&] { return Queue()._nowGuest; }, 120)) << "the first guest comes to the counter";
  }

  game::StageManager& Stage() { return *game::StageManager::GetInstance(*world); }
  game::GuestManager& Queue() { return *world->Find("GuestManager")->GetComponent<game::GuestManager>(); }
  game::IngredientManager& Picking() {
    return *world->Find("IngredientManager")->GetComponent<game::IngredientManager>();
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world->RunFrame(kFrame);
  }
  template <class Done>
  bool RunUntil(Done done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) world->RunFrame(kFrame);
    return done();
  }
  void Press(EIngredientNumber topping) {
    (Picking().*game::IngredientManager::PlainOperation(static_cast<int>(topping)))();
  }

  // The toppings the order display asks for, then the bun, as a player does it.
  void ServeTheOrder() {
    for (int kind = 0; kind < game::IngredientManager::kToppingKinds; ++kind)
      if (Picking()._textObj[static_cast<std::size_t>(kind)].Get())
        for (int n = Picking()._textNumber[static_cast<std::size_t>(kind)]; n > 0; --n)
          Press(static_cast<EIngredientNumber>(kind + 1));
    Picking().BreadButton();
  }
  // The order of the guest at the counter is laid out: a count label is shown.
  bool OrderShown() {
    for (const engine::NodeRef& label : Picking()._textObj)
      if (label.Get() && label.Get()->ActiveInHierarchy()) return true;
    return false;
  }
  bool BubbleShown() {
    const engine::Node* bubble = world->Find("Bubble");
    return bubble != nullptr && bubble->ActiveInHierarchy();
  }
  // Waits until `guest` of the line is at the counter with its order on show, and five frames more.
  void NextOrderOf(int guest) {
    engine::Node* node = Queue().GetNode().Child(static_cast<std::size_t>(guest));
    ASSERT_TRUE(RunUntil([&] { return Queue().CurrentGuest() == node && OrderShown(); }, 60 * 30)) << "guest " << guest;
    Run(5);
  }

  test_support::GameWorld kitchen;
  engine::World* world = kitchen.world.get();
};

TEST_F(CounterVisits, TheBubbleStaysUpForEveryOrder) {
  EXPECT_TRUE(OrderShown());
  EXPECT_TRUE(BubbleShown()) << "first order";

  ServeTheOrder();
  NextOrderOf(1);
  EXPECT_TRUE(BubbleShown()) << "after a served guest";
  Run(60);  // the served guest has gone
  EXPECT_TRUE(BubbleShown()) << "after a served guest has left";

  game::GuestScript& waiting = *Queue().CurrentGuest()->GetComponent<game::GuestScript>();
  ASSERT_TRUE(RunUntil([&] { return waiting.TimeOut(); }, 60 * 20));
  NextOrderOf(2);
  EXPECT_TRUE(BubbleShown()) << "after a timed-out guest";

  // Two quick guests have counted towards a fever: the third starts it.
  Stage()._feverStageM = true;
  Queue().FeverCount(2);
  ServeTheOrder();
  ASSERT_TRUE(RunUntil([&] { return Queue().Fever() && Queue()._nowGuest; }, 60)) << "a fever guest comes";
  Run(5);
  EXPECT_TRUE(BubbleShown()) << "for a fever guest";
  ServeTheOrder();
  ASSERT_TRUE(RunUntil([&] { return Queue()._nowGuest; }, 60));
  Run(5);
  EXPECT_TRUE(BubbleShown()) << "for the next fever guest";
}

TEST_F(CounterVisits, AFeverLastsTwentySecondsHoweverManyGuestsAreLeaving) {
  Stage()._feverStageM = true;
  Queue().FeverCount(2);
  ServeTheOrder();
  ASSERT_TRUE(Queue().Fever());
  const double start = world->GetClock().Time();
  engine::Node* fevers = world->Find("FeverGuest");
  std::size_t mostLeaving = 0;
  double mostAhead = 0.0;  // how far the fever time ran ahead of the stage clock
  // Three toppings and the bun every fourth frame: far quicker than a guest shrinks away.
  for (int frame = 0; Queue().Fever() && frame < 60 * 30; ++frame) {
    world->RunFrame(kFrame);
    if (!Queue().Fever()) break;
    const double elapsed = world->GetClock().Time() - start;
    mostAhead = std::max(mostAhead, game::GuestManager::kFeverSeconds - elapsed - Queue().FeverTimes());
    std::size_t shown = 0;
    for (const auto& guest : fevers->Children()) shown += guest->ActiveSelf() ? 1 : 0;
    if (shown > 1) mostLeaving = std::max(mostLeaving, shown - 1);
    if (frame % 4 == 0 && Queue()._nowGuest) {
      for (int i = 0; i < 3; ++i) Press(EIngredientNumber::LETTUCE);
      Picking().BreadButton();
    }
  }
  EXPECT_FALSE(Queue().Fever());
  EXPECT_LE(mostAhead, 1e-4) << "the fever time never runs faster than the stage clock";
  EXPECT_GE(mostLeaving, 3u) << "several served fever guests were leaving at once";
  // The gaps between fever guests count too: at most a frame or two passes the 20 seconds.
  const double lasted = world->GetClock().Time() - start;
  EXPECT_GE(lasted, game::GuestManager::kFeverSeconds);
  EXPECT_LE(lasted, game::GuestManager::kFeverSeconds + 2.5 * kFrame);
}

// The served stack leaves the simulation for its flight: no piece keeps a shape (nor gets a
// static body of its own), only the bottom bun keeps a body, static and shapeless, and the pile
// flies as it stood, every piece where it was on the stack.
TEST_F(CounterVisits, AServedBurgerFliesAsItStoodOutsideThePhysics) {
  engine::Node* stack = world->Find("AssemblyManager")->GetComponent<game::AssemblyManager>()->AssemblyParentObject();
  ASSERT_NE(stack, nullptr);
  ServeTheOrder();
  ASSERT_GE(stack->ChildCount(), 3u) << "bottom bun, a topping, top bun";
  Run(1);
  const auto offsets = [&] {
    std::vector<engine::Vec2> at;
    for (const auto& piece : stack->Children()) at.push_back(piece->WorldPosition() - stack->WorldPosition());
    return at;
  };
  const std::vector<engine::Vec2> start = offsets();
  const engine::Vec2 from = stack->WorldPosition();
  Run(10);
  ASSERT_TRUE(stack->ActiveInHierarchy()) << "still flying";
  EXPECT_GT(stack->WorldPosition().x, from.x) << "the stack flies off";
  const std::vector<engine::Vec2> now = offsets();
  for (std::size_t i = 0; i < stack->ChildCount(); ++i) {
    const engine::Node& piece = *stack->Child(i);
    EXPECT_NEAR(now[i].x, start[i].x, 1e-5f) << piece.name;
    EXPECT_NEAR(now[i].y, start[i].y, 1e-5f) << piece.name;
    for (const auto& component : piece.Components()) {
      if (const auto* collider = engine::ComponentCast<engine::Collider2D>(component.get())) {
        EXPECT_FALSE(collider->InSimulation()) << piece.name;
      }
    }
    const auto* body = piece.GetComponent<engine::RigidBody2D>();
    ASSERT_NE(body, nullptr) << piece.name;
    if (i == 0) {
      ASSERT_TRUE(body->Simulated()) << "the bottom bun keeps its body";
      EXPECT_EQ(body->GetBodyType(), engine::BodyType::Static);
    } else {
      EXPECT_EQ(body->Body(), nullptr) << piece.name << " left the simulation";
    }
  }
}

}  // namespace

namespace {

// A fever reads as a reward: the bubble says what a fever order is, the banner carries the time
// left, the guests smile, and every bonus shows in the stage money label at once.
TEST_F(CounterVisits, AFeverShowsItsOrderItsTimeAndItsMoney) {
  game::PlayerScript* player = &world->CreateNode("Player").AddComponent<game::PlayerScript>();
  Run(1);
  Stage()._feverStageM = true;
  Queue().FeverCount(2);
  ServeTheOrder();
  ASSERT_TRUE(RunUntil([&] { return Queue().Fever() && Queue()._nowGuest; }, 60));
  const auto shown = [&](const char* path) {
    const engine::Node* node = world->FindPath(path);
    return node != nullptr && node->ActiveInHierarchy();
  };
  const auto text = [&](const char* path) { return world->FindPath(path)->GetComponent<engine::Text>()->GetText(); };
  for (int guest = 0; guest < 4; ++guest) {
    ASSERT_TRUE(RunUntil([&] { return Queue()._nowGuest; }, 60));
    Run(2);  // the guest before is still leaving: a fever order is not held back for it
    SCOPED_TRACE(guest);
    EXPECT_TRUE(shown("FeverOrder/Text"));
    EXPECT_TRUE(shown("UI Canvas/FeverMode/Meter"));
    EXPECT_FALSE(shown("UI Canvas/GuestTime")) << "the fever's time is the banner's";
    EXPECT_EQ(text("UI Canvas/FeverMode/Time"), game::ClockText(Queue().FeverTimes()));
    const engine::Node* looks = Queue().CurrentGuest()->FindChild("Mid");
    EXPECT_TRUE(looks->Child(1)->ActiveSelf()) << "pleased";
    EXPECT_FALSE(looks->Child(2)->ActiveSelf()) << "not displeased";
    for (int i = 0; i < 3; ++i) Press(EIngredientNumber::LETTUCE);
    Picking().BreadButton();
    EXPECT_EQ(text("UI Canvas/PlayerMoney/Text"), std::to_string(player->_stageMoney + player->_bonusMoney));
  }
  EXPECT_EQ(player->_bonusMoney, 4 * game::PlayerScript::kFeverBonus) << "the fever's money is its own";
  ASSERT_TRUE(RunUntil([&] { return !Queue().Fever(); }, 60 * 25));
  Run(1);
  EXPECT_FALSE(shown("FeverOrder/Text"));
  EXPECT_TRUE(shown("UI Canvas/GuestTime")) << "the line's patience shows again";
}

}  // namespace
