// The guest line: orders, patience, fever, departures and the line moving up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "engine/draw/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "game/core/core_types.h"
#include "game/flow/flow_types.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/guests/guest_animator.h"
#include "game/guests/guest_manager.h"
#include "game/guests/guest_script.h"
#include "game/guests/guests_types.h"
#include "game/guests/hamburger_create.h"
#include "game/ingredients/ingredients_types.h"
#include "game/shell/shell_types.h"

namespace {

using engine::Node;
using game::GuestManager;
using game::GuestScript;
using game::DataCollection::EIngredientNumber;

// One simulated frame at sixty a second, so Run(60) below stands for one second of game time and
// Run(30) for half of one.
constexpr double kFrame = 1.0 / 60.0;

// A game scene with only the line's own objects: the queue, the fever holder and the timer.
class GuestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes(registry);
    game::RegisterFlowTypes(registry);
    game::RegisterCoreTypes(registry);
    game::RegisterShellTypes(registry);
    game::RegisterIngredientsTypes(registry);
    game::RegisterGuestsTypes(registry);
    world.GetServices().resources = &resources;
    world.CreateEmptyScene("GameScene");
    gm = game::GameManager::GetInstance(world);
    sm = game::StageManager::GetInstance(world);
    sm->_maxTime = 30.0f;
    sm->_toppingMin = 2;
    sm->_toppingMax = 4;
    sm->_ingredientList = {EIngredientNumber::PATTY, EIngredientNumber::CHEESE};
    world.CreateNode("FeverGuest");
  }

  // Builds a line of `guests` and lets the queue call the front one.
  GuestManager& StartLine(int guests) {
    sm->_maxGuest = guests;
    Node& node = world.CreateNode("GuestManager");
    queue = &node.AddComponent<GuestManager>();
    Run(2);
    return *queue;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
  }
  // Every sprite drawn for a guest, its looks and what they hold.
  static std::vector<const engine::SpriteRenderer*> Sprites(const Node& node) {
    std::vector<const engine::SpriteRenderer*> out;
    if (const auto* sprite = node.GetComponent<engine::SpriteRenderer>()) out.push_back(sprite);
    for (const auto& child : node.Children())
      for (const engine::SpriteRenderer* s : Sprites(*child)) out.push_back(s);
    return out;
  }
  GuestScript& Guest(int i) {
    return *queue->GetNode().Child(static_cast<std::size_t>(i))->GetComponent<GuestScript>();
  }

  // The world is constructed on this registry, so the registry has to be declared first. Members
  // are built in the order of declaration and destroyed in reverse.
  engine::TypeRegistry registry;
  engine::World world{registry};
  engine::Resources resources{{std::filesystem::path(BUNSTACK_SOURCE_ASSETS) / "Resources"}};
  game::GameManager* gm = nullptr;
  game::StageManager* sm = nullptr;
  GuestManager* queue = nullptr;
};

TEST_F(GuestsTest, OrderSizeExcludesTheUpperBound) {
  // The comma expression runs StartLine first and then yields index 0. Guest() needs the queue
  // that StartLine sets, and the inner parentheses keep the pair a single argument.
  GuestScript& guest = Guest((StartLine(1), 0));
  std::set<int> seen;
  // With two possible sizes about equally likely, two hundred draws make it practically certain
  // that both turn up, so a missing 2 or a stray 4 would show in the set.
  for (int i = 0; i < 200; ++i) {
    guest.SpeedGameModeGuestToppingSelect(2, 4);
    seen.insert(guest.ToppingCount());
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3}));
  // Equal bounds leave no room below the upper one, yet the order must still get that size: 3 and
  // 3 give 3.
  guest.SpeedGameModeGuestToppingSelect(3, 3);
  EXPECT_EQ(guest.ToppingCount(), 3);
}

TEST_F(GuestsTest, AnOrderMayRepeatAnIngredient) {
  Node& hub = world.CreateNode("HamburgerManager");
  auto& builder = hub.AddComponent<game::HamburgerCreate>();
  // One ingredient and a fixed size of three force the order to be three Patties. Both must be set
  // before StartLine, because the front guest chooses its order as soon as it is called.
  sm->_ingredientList = {EIngredientNumber::PATTY};
  sm->_toppingMin = sm->_toppingMax = 3;
  StartLine(2);
  Node* burger = builder.ParentObj();
  ASSERT_NE(burger, nullptr);
  ASSERT_EQ(burger->ChildCount(), 4u);  // the picture holder, then one piece per topping
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(burger->Child(i)->name, "Patty");
}

// Guests have 30 s of patience (60 s in Relaxed mode, which changes nothing else: a guest counts
// by the time it waited, so the threshold moves up by the extra 30 s).
TEST_F(GuestsTest, FeverNeedsThreeGuestsWithMoreThanTenSecondsLeftBeforeTheLastGuest) {
  struct Case {
    const char* name;
    bool relaxed;
    float patience[3];
    int thirdAt;   // queue index of the third guest, at the counter
    int departed;  // SM _nowGuest then: guests fully gone, which lags while one still leaves
    bool fever;
  };
  const Case cases[] = {
      {"three quick guests", false, {12.0f, 11.0f, 10.5f}, 2, 2, true},
      {"exactly ten seconds does not count", false, {12.0f, 10.0f, 11.0f}, 2, 2, false},
      {"the third is the stage's last guest", false, {12.0f, 11.0f, 10.5f}, 4, 4, false},
      {"the last guest, the one before it still leaving", false, {12.0f, 11.0f, 10.5f}, 4, 3, false},
      {"the fourth guest, the one before it still leaving", false, {12.0f, 11.0f, 10.5f}, 3, 2, true},
      {"relaxed, as quick", true, {42.0f, 41.0f, 40.5f}, 2, 2, true},
      {"relaxed, waited twenty seconds", true, {42.0f, 40.0f, 41.0f}, 2, 2, false},
      {"relaxed, waited longer than twenty seconds", true, {25.0f, 22.0f, 21.0f}, 2, 2, false},
  };
  sm->_feverStageM = true;
  GuestManager& line = StartLine(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gm->_relaxedMode = c.relaxed;
    line.FeverCount(0);
    line.Fever(false);
    for (int i = 0; i < 3; ++i) {
      line._nextGuest = c.thirdAt - 2 + i;
      sm->_nowGuest = i < 2 ? line._nextGuest : c.departed;
      line.FeverStartCheck(c.patience[i]);
    }
    EXPECT_EQ(line.Fever(), c.fever);
    if (c.fever) {
      EXPECT_FLOAT_EQ(line.FeverTimes(), GuestManager::kFeverSeconds);
    }
  }
}

// However long the line, a fever guest at the counter is drawn over every waiting guest.
TEST_F(GuestsTest, FeverGuestsAreDrawnOverTheWholeLine) {
  for (const int guests : {5, 200}) {
    SCOPED_TRACE(guests);
    GuestManager& line = StartLine(guests);
    int lineTop = std::numeric_limits<int>::min();
    for (const auto& guest : line.GetNode().Children())
      for (const engine::SpriteRenderer* sprite : Sprites(*guest)) lineTop = std::max(lineTop, sprite->OrderInLayer());
    Node* fever = line.GuestFeverCreate();
    ASSERT_NE(fever, nullptr);
    for (const engine::SpriteRenderer* sprite : Sprites(*fever)) EXPECT_GT(sprite->OrderInLayer(), lineTop);
    world.Find("GuestManager")->Destroy();
    Run(1);
  }
}

TEST_F(GuestsTest, PatiencePausesWhileAJudgedGuestLeavesAndInTheTutorial) {
  struct Case {
    bool guestStopTime;
    bool tutorial;
    bool runs;
  };
  StartLine(2);
  // Both flags are assigned in each round, so no case inherits a pause from the one before.
  // Patience is read after they are set, then half a second runs: it must drop in the first case
  // only.
  for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    gm->_guestStopTime = c.guestStopTime;
    sm->GSTutorialStage(c.tutorial);
    const float before = Guest(0).LimitTime();
    Run(30);
    EXPECT_EQ(Guest(0).LimitTime() < before, c.runs) << c.guestStopTime << c.tutorial;
  }
}

TEST_F(GuestsTest, RelaxedModeDoublesEachGuestsPatience) {
  gm->_relaxedMode = true;
  GuestScript& guest = Guest((StartLine(1), 0));
  // The setting was on before the guest was called, so it starts at 2 * 30 = 60 seconds. The
  // tolerance covers the two frames StartLine has already run, about 0.03 seconds.
  EXPECT_NEAR(guest.LimitTime(), 60.0f, 0.1f);
  gm->_relaxedMode = false;
  guest.GetNode().SetActive(false);
  guest.GetNode().SetActive(true);  // the next guest to come picks up the setting
  // No frame has run since the guest was switched back on, so its patience is still exactly the
  // full thirty seconds.
  EXPECT_FLOAT_EQ(guest.LimitTime(), 30.0f);
}

TEST_F(GuestsTest, TheLastGuestEndsTheStageOnlyOnceItHasLeft) {
  // A stage's count of departed guests lags one behind, so the last guest is called while the
  // one before it is still leaving.
  GuestManager& line = StartLine(2);
  // Two frames are far too few for the first guest to finish leaving, yet the second is already
  // the current one. The stage must not be over at this point.
  line.SpeedGuestOut();
  Run(2);
  ASSERT_EQ(line.CurrentGuest(), line.GetNode().Child(1));
  EXPECT_FALSE(gm->_gameOver);
  // A second lets the first guest finish leaving, which brings the departed count to 1 before the
  // last guest is sent off.
  Run(60);
  gm->_notGameOver = true;  // what the recipe check sets on a judgment
  gm->_guestStopTime = true;
  line.SpeedGuestOut();
  // The end of the stage is set within the call itself, before another frame runs, although the
  // guest is still on its way out.
  EXPECT_TRUE(gm->_gameOver);
  EXPECT_FALSE(line._nowGuest);
  Node& guest = Guest(1).GetNode();
  Run(5);
  // Five frames into the departure the guest is still visible, and the judgment flag and the count
  // are untouched. They change only when the leaving is complete, as the checks after the next
  // second show.
  EXPECT_TRUE(guest.ActiveSelf());
  EXPECT_TRUE(gm->_notGameOver);
  EXPECT_EQ(sm->_nowGuest, 1);
  Run(60);
  EXPECT_FALSE(guest.ActiveSelf());
  EXPECT_FALSE(gm->_notGameOver);
  EXPECT_FALSE(gm->_guestStopTime);
  EXPECT_EQ(sm->_nowGuest, 2);
}

TEST_F(GuestsTest, TheLineMovesUpOncePerDeparture) {
  GuestManager& line = StartLine(5);
  for (int served = 1; served <= 2; ++served) {
    line.SpeedGuestOut();
    Run(60);
    EXPECT_EQ(line._nextGuest, served);
    // Guests before index served have left and are not checked. After one departure guest 1 stands
    // at kFrontX and guest 4 three places behind; after two, guest 2 is in front. Moving up twice
    // for one departure would put each a place too far.
    for (int i = served; i < 5; ++i)
      EXPECT_NEAR(line.GetNode().Child(static_cast<std::size_t>(i))->LocalPosition().x,
                  GuestManager::kFrontX + GuestManager::kPlaceWidth * static_cast<float>(i - served), 1e-4f)
          << "guest " << i << " after " << served;
    EXPECT_EQ(line.CurrentGuest(), line.GetNode().Child(static_cast<std::size_t>(served)));
  }
}

TEST_F(GuestsTest, EachWaitingLookHopsToItsOwnBeat) {
  // Looks that start together share a beat; one that starts later must keep its own.
  using game::GuestAnimator;
  struct Look {
    GuestAnimator* beat;
    int startFrame;
  };
  std::vector<Look> looks;
  for (int start : {0, 0, 7, 19}) {
    Node& node = world.CreateNode("Look");
    looks.push_back({&node.AddComponent<GuestAnimator>(), start});
  }
  // The expected height adds up the phase in float, frame by frame, and keeps only the fraction on
  // a wrap, so rounding gathers as it would in a running animation. The hop is 0 at phase 0 and
  // peaks at 0.04 at phase 0.5.
  auto hopAfter = [](int frames) {
    float phase = 0.0f;
    for (int i = 0; i < frames; ++i) {
      phase += static_cast<float>(kFrame) * GuestAnimator::kBeatsPerSecond;
      if (phase >= 1.0f) phase -= std::floor(phase);
    }
    return 0.04f * std::abs(std::sin(phase * std::numbers::pi_v<float>));
  };
  for (int frame = 0; frame < 60; ++frame) {
    for (const Look& look : looks)
      if (look.startFrame == frame) look.beat->SetTrigger(GuestAnimator::kBeatTrigger);
    Run(1);
    for (const Look& look : looks) {
      // The trigger is set before the frame runs, so the starting frame already counts as one beat
      // step. The look started on frame 19 has 0 steps at frame 18 and rests flat, then 1 step at
      // frame 19.
      const int beating = frame + 1 - look.startFrame;
      EXPECT_NEAR(look.beat->GetNode().LocalPosition().y, beating > 0 ? hopAfter(beating) : 0.0f, 1e-5f)
          << "started on frame " << look.startFrame << ", now frame " << frame;
    }
  }
}

}  // namespace
