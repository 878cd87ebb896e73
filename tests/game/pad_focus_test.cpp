// The gamepad's focus: which button a push of the d-pad lands on, from the buttons' rectangles
// alone; then on the shipped stage map, the focus keeping to what a tap could reach (a panel's
// dim cover takes the map's buttons out of reach) and coming back to the stage that opened the
// panel once it closes (through the pad's Back, the back key), hiding for the pointer, and
// repeating when held.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/pad/focus_direction.h"
#include "game/pad/pad_navigator.h"
#include "tests/support/shipped_scene_test.h"

namespace {

using engine::PadButton;
using engine::RectF;
using game::FocusDirection;

TEST(FocusDirectionTest, PicksTheNeighbourThatWay) {
  // The stage's shelf: two rows of three barrels, the bun up on the right, the pause button in
  // the top right corner.
  const std::vector<RectF> rects = {
      {45, 450, 90, 90},  {180, 450, 90, 90}, {315, 450, 90, 90},  // 0 1 2
      {45, 560, 90, 90},  {180, 560, 90, 90}, {315, 560, 90, 90},  // 3 4 5
      {430, 300, 90, 90},                                          // 6 bun
      {460, 10, 60, 60},                                           // 7 pause
  };
  struct Case {
    std::size_t from;
    FocusDirection direction;
    std::optional<std::size_t> to;
  };
  const std::vector<Case> cases = {
      {0, FocusDirection::Right, 1},
      {1, FocusDirection::Right, 2},
      {2, FocusDirection::Left, 1},
      {0, FocusDirection::Down, 3},
      {4, FocusDirection::Up, 1},
      {3, FocusDirection::Left, std::nullopt},
      {3, FocusDirection::Down, std::nullopt},
      {2, FocusDirection::Right, 6},  // nothing in line: the nearest the way pushed
      {6, FocusDirection::Up, 7},
      {7, FocusDirection::Down, 6},
      {6, FocusDirection::Left, 2},
      {5, FocusDirection::Up, 2},  // in line beats the bun, nearer but off to the side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " going " + std::to_string(static_cast<int>(c.direction)));
    EXPECT_EQ(game::NextFocus(rects, c.from, c.direction), c.to);
  }
  EXPECT_EQ(game::NearestFocus(rects, {270, 720}), 4u);
  EXPECT_EQ(game::NearestFocus({}, {270, 720}), std::nullopt);
  EXPECT_EQ(game::NextFocus(rects, 99, FocusDirection::Up), std::nullopt);

  // In line but far ahead wins over near and off to the side; a button level with the focus is
  // not "further right".
  const std::vector<RectF> row = {{0, 0, 100, 100}, {600, 20, 100, 100}, {150, 150, 100, 100}, {0, 300, 100, 100}};
  EXPECT_EQ(game::NextFocus(row, 0, FocusDirection::Right), 1u);
  EXPECT_EQ(game::NextFocus(row, 3, FocusDirection::Right), 2u);
  EXPECT_EQ(game::NextFocus({{0, 0, 100, 100}, {0, 200, 100, 100}}, 0, FocusDirection::Right), std::nullopt);
}

class PadFocusTest : public test_support::ShippedSceneTest {
 protected:
  PadFocusTest() : ShippedSceneTest(/*withDrawing=*/true) {}
  void Open(const std::string& scene) { ShippedSceneTest::Open(scene, 30); }  // the map's arrival and its fade
  // One press of a pad button, then a few frames for what it opened or closed.
  void Pad(PadButton button) {
    input.Pad().ButtonDown(button);
    Step();
    input.Pad().ButtonUp(button);
    Step(20);
  }
  std::string Focus() {
    const engine::Node* node = game::PadNavigator::Of(*world).Focused();
    return node ? node->Path() : "(none)";
  }
  bool Shown(const std::string& path) {
    const engine::Node* node = world->FindPath(path);
    return node && node->ActiveInHierarchy();
  }
};

constexpr const char* kStageOne = "StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/ButtonClear";
constexpr const char* kPanel = "Option Canvas/StageOption/Normal/Panel_1";

TEST_F(PadFocusTest, TheFocusMovesOverTheMapAndKeepsToWhatATapCouldReach) {
  Open("StageMapScene");
  EXPECT_EQ(Focus(), "(none)") << "hidden until the pad is used";
  Pad(PadButton::DpadRight);
  EXPECT_EQ(Focus(), kStageOne) << "the first press shows the focus on the stage with the pin";
  ASSERT_TRUE(Shown(game::PadNavigator::kObjectName));

  struct Move {
    PadButton button;
    const char* focus;
  };
  const std::vector<Move> walk = {
      // Locked stages take the focus too: a tap on one answers that it is locked.
      {PadButton::DpadRight, "StageCanvas/Scroll View/List/StageMap_0/Normal/StageN2/Base"},
      {PadButton::StickRight, "StageCanvas/Scroll View/List/StageMap_0/Normal/StageN3/Base"},
      {PadButton::DpadUp, "StageCanvas/Scroll View/List/StageMap_0/Normal/StageN4/Base"},  // the road turns
      {PadButton::StickLeft, "StageCanvas/Scroll View/List/StageMap_0/Normal/StageN5/Base"},
      {PadButton::StickDown, "StageCanvas/Scroll View/List/StageMap_0/Normal/StageN2/Base"},
      {PadButton::DpadLeft, kStageOne},
  };
  for (const Move& s : walk) {
    SCOPED_TRACE(engine::PadButtonName(s.button));
    Pad(s.button);
    EXPECT_EQ(Focus(), s.focus);
  }

  // A presses it: the stage's panel opens, its dim cover puts the map out of reach.
  Pad(PadButton::A);
  ASSERT_TRUE(Shown(kPanel));
  EXPECT_EQ(Focus(), std::string(kPanel) + "/OpenButton");
  for (PadButton push : {PadButton::DpadLeft, PadButton::DpadDown}) {
    Pad(push);
    EXPECT_EQ(Focus(), std::string(kPanel) + "/OpenButton") << "the map's buttons that way are under the cover";
  }
  Pad(PadButton::DpadRight);
  EXPECT_EQ(Focus(), std::string(kPanel) + "/CloseButton");

  // Back is the back key: the panel closes and the focus is back on the stage that opened it.
  Pad(PadButton::Back);
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_EQ(Focus(), kStageOne);

  // The pointer hides it; the next pad press shows it again where it was.
  input.PointerDown({10, 900});
  Step();
  input.PointerUp({10, 900});
  Step();
  EXPECT_EQ(Focus(), "(none)");
  EXPECT_FALSE(Shown(game::PadNavigator::kObjectName));
  Pad(PadButton::DpadUp);
  EXPECT_EQ(Focus(), kStageOne);
}

TEST_F(PadFocusTest, AHeldDirectionRepeatsAfterAShortWait) {
  Open("StageMapScene");
  Pad(PadButton::DpadRight);
  ASSERT_EQ(Focus(), kStageOne);
  // Held: one step at once (up the road to stage 6), the next only after the wait (at 60 frames
  // a second), on up to stage 7.
  input.Pad().ButtonDown(PadButton::DpadUp);
  Step();
  const std::string first = Focus();
  EXPECT_NE(first, kStageOne);
  Step(static_cast<int>(game::PadNavigator::kRepeatDelay * 60) - 4);
  EXPECT_EQ(Focus(), first) << "no repeat before the wait";
  Step(8);
  EXPECT_NE(Focus(), first) << "after the wait it goes on by itself";
  const std::string second = Focus();
  input.Pad().ButtonUp(PadButton::DpadUp);
  Step(60);
  EXPECT_EQ(Focus(), second) << "let go, it stays";
}

}  // namespace
