// The gimmick guest's tricks in the shipped game scene: chained swaps, lid slots and tilts,
// stacked decoys, and stages too small for a trick.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/draw/camera.h"
#include "engine/input/input.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/stage_manager.h"
#include "game/game_types.h"
#include "game/guests/guest_manager.h"
#include "game/ingredients/ingredient_gimmick_script.h"
#include "game/ingredients/ingredient_manager.h"
#include "tests/support/game_world.h"
#include "tests/support/scene_json.h"

namespace {

using game::IngredientGimmickScript;
using game::DataCollection::EIngredientNumber;
using Json = nlohmann::json;

// Each test builds its own kitchen, a world with the game scene, no guest line and a chosen
// ingredient list, then calls the trick methods directly and reads node positions, rotations and
// names. Swaps play out over many frames and need RunTricks, while lids are in place as soon as
// the call returns. Which barrels or tilts a trick picks can vary, so the checks look at what
// holds for every pick, such as the set of filled places.
constexpr double kFrame = 1.0 / 60.0;

struct Kitchen : test_support::GameWorld {
  explicit Kitchen(std::initializer_list<EIngredientNumber> ingredients) {
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(world->LoadSceneFromJson("GameScene", test_support::GameSceneWithLineClosed(), "test", &error))
        << error;
    // Set before the first frame, since the row of barrels is built from this list during the two
    // frames that follow.
    game::StageManager::GetInstance(*world)->_ingredientList = ingredients;
    Run(2);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world->RunFrame(kFrame);
  }
  IngredientGimmickScript& Tricks() {
    return *world->Find("GimmickUIBarrelCanvas")->GetComponent<IngredientGimmickScript>();
  }
  engine::Node& HandLeft() { return *world->FindPath("GuestGimmickHandCanvas/GuestGimmickHand/Hand_Left"); }
  engine::Node& Lid(int slot) {
    return *world->Find("GimmickUIBarrelCanvas_2")->Child(static_cast<std::size_t>(slot))->FindChild("Close");
  }
  // Runs four seconds, counting how often the hands reached in: each reach brings them
  // together once (the left hand leaves its rest at x 325 for x 165).
  int RunTricks() {
    int reaches = 0;
    bool together = false;
    for (int i = 0; i < 240; ++i) {
      Run(1);
      // 200 lies between the rest at 325 and the meeting point at 165. The active flag is needed
      // as well, so that hidden hands do not count wherever they were left.
      const bool now = HandLeft().ActiveSelf() && HandLeft().LocalPosition().x < 200.0f;
      // Counts only the frame in which the hands come together. For x at 325, 180, 165, 180, 325
      // the flag is true for three frames but the reach counts once.
      if (now && !together) ++reaches;
      together = now;
    }
    return reaches;
  }
  std::vector<engine::Node*> Decoys() {
    std::vector<engine::Node*> out;
    // The canvas also holds inactive children, which are skipped, so an empty result means that no
    // decoy is on show.
    for (const auto& c : world->Find("GimmickUIBarrelCanvas")->Children())
      if (c->ActiveSelf()) out.push_back(c.get());
    return out;
  }
};

constexpr auto L = EIngredientNumber::LETTUCE;
constexpr auto P = EIngredientNumber::PATTY;
constexpr auto C = EIngredientNumber::CHEESE;

// Positions pass through float transforms, so each axis may differ by up to a thousandth of a
// unit.
bool Near(engine::Vec2 a, engine::Vec2 b) { return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f; }

// Where the slots stand, to a hundredth of a world unit.
std::set<std::pair<long, long>> SlotPlaces(const IngredientGimmickScript& t) {
  // Rounded whole numbers compare exactly where floats would not: 1.234 becomes 123. A set ignores
  // which barrel stands where, yet it shrinks if two end up on one place, so equality means a pure
  // exchange.
  std::set<std::pair<long, long>> out;
  for (const auto& slot : t._ingredientNotButtonObj) {
    const engine::Vec2 p = slot.Get()->WorldPosition();
    out.insert({std::lround(p.x * 100), std::lround(p.y * 100)});
  }
  return out;
}

TEST(GimmickTricks, TheRowHandsItsButtonsAndSlotsToTheTricks) {
  Kitchen k({L, P, C});
  const IngredientGimmickScript& t = k.Tricks();
  ASSERT_EQ(t._ingredientButtonObj.size(), 3u);
  // The slot list starts with the three buttons themselves, the same nodes and not copies,
  // followed by the closed barrels that fill the row up to six.
  ASSERT_EQ(t._ingredientNotButtonObj.size(), 6u);
  const char* names[] = {"Lettuce", "Patty", "Cheese"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(t._ingredientButtonObj[i].Get()->name, names[i]);
    EXPECT_EQ(t._ingredientNotButtonObj[i].Get(), t._ingredientButtonObj[i].Get());
  }
  for (std::size_t i = 3; i < 6; ++i) EXPECT_TRUE(t._ingredientNotButtonObj[i].Get()->FindChild("Close")->ActiveSelf());
}

TEST(GimmickTricks, PositionChangeRepeatsOncePerGimmickNumberEachWithItsOwnHands) {
  struct Row {
    int gimmickNumber, swaps;
  };
  // A number of 0 still gives one swap. Each row gets a fresh kitchen so that no swap carries over
  // from the row before.
  for (const Row row : {Row{3, 3}, Row{1, 1}, Row{0, 1}}) {
    Kitchen k({L, P, C});
    const auto before = SlotPlaces(k.Tricks());
    k.Tricks().GimmickToppingBarrelPosRot(row.gimmickNumber);
    EXPECT_EQ(k.RunTricks(), row.swaps) << row.gimmickNumber;
    EXPECT_FALSE(k.HandLeft().ActiveSelf());
    // The barrels only trade places: the same six slots stay filled.
    EXPECT_EQ(SlotPlaces(k.Tricks()), before) << row.gimmickNumber;
  }
}

TEST(GimmickTricks, ASwapMayPutAClosedBarrelWhereAButtonWas) {
  Kitchen k({L});
  IngredientGimmickScript& t = k.Tricks();
  engine::Node* open = t._ingredientButtonObj[0].Get();
  engine::Node* closed = t._ingredientNotButtonObj[4].Get();
  // With just these two left to choose from, the swap has to pair the button with the closed
  // barrel, whatever it picks.
  t._ingredientNotButtonObj = {open->Ref(), closed->Ref()};
  const engine::Vec2 openAt = open->WorldPosition(), closedAt = closed->WorldPosition();
  t.GimmickToppingBarrelPosRot(1);
  k.Run(3);
  EXPECT_FALSE(Near(open->WorldPosition(), openAt)) << "glides while the hands move";
  // The count is not needed here; the call only gives the swap its four seconds to finish.
  k.RunTricks();
  EXPECT_TRUE(Near(open->WorldPosition(), closedAt));
  EXPECT_TRUE(Near(closed->WorldPosition(), openAt));
}

TEST(GimmickTricks, LidsCycleThroughTheSlotsWithFourTilts) {
  Kitchen k({L, P, C});
  IngredientGimmickScript& t = k.Tricks();
  // The counter names the slot for the next lid, so after the first call it is 1, and after the
  // third it wraps to 0.
  const int expected[] = {1, 2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    t.GimmickToppingLid();
    EXPECT_EQ(t.GSLidCount(), expected[i]);
    EXPECT_TRUE(k.Lid(i).ActiveSelf());
  }
  // The fourth lid takes slot 0 again, wherever that lid lay.
  k.Lid(0).SetWorldPosition({50.0f, 50.0f});
  t.GimmickToppingLid();
  EXPECT_EQ(t.GSLidCount(), expected[3]);
  bool onAButton = false;
  for (const auto& b : t._ingredientButtonObj)
    onAButton = onAButton || Near(b.Get()->WorldPosition(), k.Lid(0).WorldPosition());
  EXPECT_TRUE(onAButton);

  std::set<int> tilts;
  for (int i = 0; i < 200; ++i) {
    t.GimmickToppingLid();
    // Adding 2 modulo 3 steps back to the slot just used: a counter of 0 gives slot 2, and 1 gives
    // slot 0. With 200 lids, a tilt that can occur is practically certain to turn up.
    tilts.insert(static_cast<int>(std::lround(k.Lid((t.GSLidCount() + 2) % 3).LocalRotation())));
  }
  EXPECT_EQ(tilts, (std::set<int>{-9, -8, 7, 8}));

  // The combined trick moves a lid but leaves the tilt that slot had.
  const int slot = t.GSLidCount();
  k.Lid(slot).SetLocalRotation(7.0f);
  t.GimmickToppingLidAndSelect();
  EXPECT_FLOAT_EQ(k.Lid(slot).LocalRotation(), 7.0f);
}

TEST(GimmickTricks, TwoDecoysOnOneSpotNeedTwoPresses) {
  Kitchen k({L, P, C});
  k.world->Find("GuestManager")->GetComponent<game::GuestManager>()->_nowGuest = true;
  IngredientGimmickScript& t = k.Tricks();
  t.GimmickToppingSelectText(2);
  k.Run(1);  // the decoys bind their buttons on their first frame
  std::vector<engine::Node*> decoys = k.Decoys();
  ASSERT_EQ(decoys.size(), 2u);
  EXPECT_EQ(decoys[0]->name, decoys[1]->name);
  EXPECT_TRUE(Near(decoys[0]->WorldPosition(), decoys[1]->WorldPosition()));
  const engine::Node* under = nullptr;
  for (const auto& b : t._ingredientButtonObj)
    if (Near(b.Get()->WorldPosition(), decoys[0]->WorldPosition())) under = b.Get();
  ASSERT_NE(under, nullptr) << "lies on an open button";
  EXPECT_NE(under->name, decoys[0]->name) << "shows another ingredient";

  const auto& picking = *k.world->Find("IngredientManager")->GetComponent<game::IngredientManager>();
  const int layer = picking._assemblyOrderLayer;
  engine::Node* gimmickEmpty = k.world->Find("GimmickEmpty");
  for (std::size_t press = 1; press <= 2; ++press) {
    ASSERT_TRUE(k.Decoys().back()->FindChild("Open")->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(k.Decoys().size(), 2 - press);
    EXPECT_EQ(gimmickEmpty->ChildCount(), press);
    EXPECT_EQ(picking._assemblyOrderLayer, layer + static_cast<int>(press)) << "each press adds a piece";
  }
}

// Decoys of one topping laid on different barrels: a tap, or the key of the barrel under it,
// takes away the decoy pressed and leaves the others where they lie.
TEST(GimmickTricks, APressedDecoyIsTheOneThatGoes) {
  struct Case {
    const char* how;
    int pressed;  // which of the two decoys
    bool byKey;   // the barrel's key (1..6) instead of a tap
  } cases[] = {{"tap on the second", 1, false}, {"tap on the first", 0, false}, {"key under the second", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Kitchen k({L, P, C});
    k.world->Find("GuestManager")->GetComponent<game::GuestManager>()->_nowGuest = true;
    IngredientGimmickScript& t = k.Tricks();
    engine::Node* laid[] = {
        t.CreateIngredientGimmickButton("Cheese", t._ingredientButtonObj[0].Get()->WorldPosition()),
        t.CreateIngredientGimmickButton("Cheese", t._ingredientButtonObj[1].Get()->WorldPosition())};
    k.Run(1);  // the decoys bind their buttons on their first frame
    if (c.byKey) {
      k.input.KeyDown('1' + c.pressed);  // the row's first barrels stand in slots 1 and 2
      k.Run(1);
      k.input.ClearFrameEvents();
    } else {
      ASSERT_TRUE(laid[c.pressed]->FindChild("Open")->GetComponent<engine::Button>()->Click());
    }
    EXPECT_EQ(k.Decoys(), std::vector<engine::Node*>{laid[1 - c.pressed]});
    EXPECT_EQ(laid[c.pressed]->Parent(), k.world->Find("GimmickEmpty"));
  }
}

// A decoy shows a different ingredient from the button it lies on, and with a single ingredient
// there is none to show. The trick must then do nothing, while a combined trick still carries out
// its other half.
TEST(GimmickTricks, AOneIngredientStageSkipsDecoysButStillSwaps) {
  Kitchen k({P});
  IngredientGimmickScript& t = k.Tricks();
  t.GimmickToppingSelectText(2);
  EXPECT_EQ(k.RunTricks(), 0);
  t.GimmickToppingPosAndLid(false);
  EXPECT_EQ(k.RunTricks(), 1) << "the swap, and no hands for the skipped decoys";
  EXPECT_TRUE(k.Decoys().empty());
}

}  // namespace

namespace {

// A lid follows the finger while it is dragged and falls away when it is let go; the barrel
// under it is open again at once.
TEST(GimmickTricks, ALidFollowsTheFingerAndFallsAwayOnRelease) {
  Kitchen k({EIngredientNumber::LETTUCE, EIngredientNumber::PATTY});
  k.Tricks().GimmickToppingLid();
  auto& line = *k.world->Find("GuestManager")->GetComponent<game::GuestManager>();
  line.GSGimmickLid(true);
  engine::Node& lid = k.Lid(0);
  ASSERT_TRUE(lid.ActiveSelf());
  const auto* camera = k.world->Find("Main Camera")->GetComponent<engine::Camera>();
  const engine::Vec2 rest = lid.WorldPosition();
  engine::Vec2 finger = camera->WorldToScreen(rest);
  k.input.PointerDown(finger);
  k.Run(1);
  // A quick swipe: further in a frame than the lid is tall.
  for (int i = 0; i < 4; ++i) {
    finger.y -= 150.0f;
    k.input.PointerMove(finger);
    k.Run(1);
    const auto corners = lid.GetComponent<engine::RectTransform>()->WorldCorners();
    const engine::Vec2 drawn{0.5f * (corners[0].x + corners[2].x), 0.5f * (corners[0].y + corners[2].y)};
    EXPECT_NEAR(camera->WorldToScreen(drawn).y, finger.y, 1.0f) << "step " << i;
  }
  k.input.PointerUp(finger);
  k.Run(1);
  EXPECT_TRUE(lid.ActiveSelf()) << "falls away, not gone in a blink";
  k.Run(60);
  EXPECT_FALSE(lid.ActiveSelf());
}

}  // namespace
