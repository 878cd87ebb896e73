// What opens, times and closes a stage: the ready cue, the first stage's tutorial, the stage
// clock, the result panel's tallies and its single showing, camera fit and the touch bursts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/draw/camera.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/core_types.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/game_types.h"
#include "game/progress/player_script.h"
#include "game/progress/progress_types.h"
#include "game/progress/ready_go_script.h"
#include "game/progress/result_script.h"
#include "game/progress/stage_map.h"
#include "game/progress/stageflow_types.h"
#include "game/progress/tutorial_driver.h"
#include "game/progress/tutorial_script.h"
#include "game/shell/all_time_script.h"
#include "game/shell/camera_resolution.h"
#include "game/shell/particle_update.h"
#include "game/shell/shell_types.h"
#include "game/shell/sound_manager.h"
#include "game/shell/touch_particle.h"
#include "tests/support/shipped_scene_test.h"
#include "tests/support/silent_wav.h"

namespace {

using engine::Node;
using Json = nlohmann::json;

// Quarter seconds add up exactly, so "the frame after passing 0" is a definite frame.
constexpr double kFrame = 0.25;
// The order is the order in which Result() creates the icons. The tally test reports guests in a
// different order, so that slot order and icon order can be told apart.
const std::vector<std::string> kGuestKinds = {"BlackWoman", "Gang", "Grandmother", "Rocker", "GimmickGuest_0"};

using test_support::WriteSilentWav;

// A scene file as shipped.
Json ShippedScene(const std::string& scene) {
  // The parse throws when the stream yields no valid JSON, so a missing or broken scene file ends
  // the test here instead of giving an empty scene.
  return Json::parse(std::ifstream(std::string(BUNSTACK_SOURCE_ASSETS) + "/Scenes/" + scene + ".json"));
}

test_support::WorldOptions StageflowWorld() {
  test_support::WorldOptions options;
  options.resources = test_support::WorldOptions::Resources::OwnFolder;
  options.folderPrefix = "bunstack_stageflow_";
  return options;
}

// A game scene built by code with only the objects these parts look up.
class StageflowTest : public test_support::ShippedSceneTest {
 protected:
  StageflowTest() : ShippedSceneTest(StageflowWorld()) {}
  // The base SetUp has to run first, since the lines after it already use the world and the
  // resource folder.
  void SetUp() override {
    ShippedSceneTest::SetUp();
    // Gives the click sound a file under the name the touch effect asks for, so that tests can
    // tell from the sound manager's effect list whether a touch clicked.
    WriteSilentWav(ResourceDir() / (std::string(game::TouchParticle::kClickSound) + ".wav"));
    world->CreateEmptyScene("GameScene");
    // Takes the ready cue out of the way, because while this flag is set the clock stands and the
    // tutorial stays shut. Tests about the cue set it back to true themselves.
    Gm().GSReady(false);
  }

  // Paths matter here, because the scripts and the helpers below find their objects by name and
  // parent. A null parent puts the node at the top of the scene. Inactive nodes are created first
  // and switched off afterwards.
  Node& Make(const std::string& name, Node* parent = nullptr, bool active = true) {
    Node& node = world->CreateNode(name, parent);
    node.SetActive(active);
    return node;
  }
  void Label(const std::string& name, Node* parent, const std::string& text = "") {
    Node& node = Make(name, parent);
    node.AddComponent<engine::Text>().SetText(text);
  }
  // Runs whole frames of kFrame seconds, so Step(8) is 2 s. Input events are cleared after each
  // frame, so a press made before Step(3) is a new press in the first of the three frames and not
  // in the other two.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world->RunFrame(kFrame);
      input.ClearFrameEvents();
    }
  }
  // One press seen by exactly one frame. The default point is the centre of the screen, which the
  // touch effect test maps to world (0, 0).
  void Touch(engine::Vec2 at = {270, 480}) {
    input.PointerDown(at);
    Step();
    // The release comes after the frame has run, so it is the next frame that gets it. It also
    // leaves the pointer up, ready for the next Touch to be a fresh press.
    input.PointerUp(at);
  }

  // Builds the header clock at the path that ClockText() reads. The stage length and the label are
  // in place before the component is added, so it finds both whenever it first looks for them. The
  // returned reference lets tests read _allTime directly.
  game::AllTimeScript& Clock(float seconds) {
    Stage()._gameAllTimeStage = seconds;
    Node& canvas = Make("UI Canvas");
    Node& clock = Make("AllTime", &canvas);
    Label("Text", &clock);
    return clock.AddComponent<game::AllTimeScript>();
  }
  std::string ClockText() { return world->FindPath("UI Canvas/AllTime/Text")->GetComponent<engine::Text>()->GetText(); }

  // "StageTutorialCanvas/StageOne" with its five hidden pages, the driver and a player.
  game::PlayerScript& Tutorial() {
    // Both tutorial components sit on the canvas, which is active, while the overlay they open
    // starts inactive. The pages are named "Text (0)", "Text (1)" and so on, the names ShownPage()
    // looks up.
    Node& canvas = Make("StageTutorialCanvas");
    Node& overlay = Make("StageOne", &canvas, false);
    for (int i = 0; i < game::TutorialScript::kPages; ++i) Make("Text (" + std::to_string(i) + ")", &overlay, false);
    canvas.AddComponent<game::TutorialScript>();
    canvas.AddComponent<game::TutorialDriver>();
    return Make("Player").AddComponent<game::PlayerScript>();
  }
  Node* Overlay() { return world->FindPath("StageTutorialCanvas/StageOne"); }
  // Returns -1 when no page is on, the page's index when exactly one is, and 99 when several are.
  // With pages 1 and 3 on, shown goes from -1 to 1 and then to 99, which matches no real page and
  // fails the comparison. It reads each page's own flag, so it still answers when the overlay
  // around the pages is closed.
  int ShownPage() {
    int shown = -1;
    for (int i = 0; i < game::TutorialScript::kPages; ++i)
      if (Overlay()->FindChild("Text (" + std::to_string(i) + ")")->ActiveSelf()) shown = shown == -1 ? i : 99;
    return shown;
  }

  // "Option Canvas": child 0 the menu, child 1 the hidden panel with its tally rows, slot markers
  // (slots per row) and the result image.
  game::ResultScript& Result(const std::vector<std::string>& kinds, int slots) {
    // The script is added last, when the whole tree it works on exists. The order of creation
    // under the canvas fixes the child indices, so a new child belongs after the panel, not before
    // it.
    Node& canvas = Make("Option Canvas");
    Make("OptionMenu", &canvas);
    Node& panel = Make("Background", &canvas, false);
    Node& tally = Make("Tally", &panel);
    for (const char* row : {"Reputation", "Complain"}) {
      Node& icons = Make(row, &tally);
      for (const std::string& kind : kinds) {
        Node& icon = Make(kind, &icons, false);
        icon.AddComponent<engine::RectTransform>();
        // The counter starts at "1" and hidden, since an icon that appears already stands for one
        // guest. Repeats count on from this text: three Rockers leave "1", then "2", then "3", and
        // the counter is shown once there is more than one.
        Label("Count", &icon, "1");
        icon.Child(0)->SetActive(false);
      }
    }
    // The markers carry the positions that icons are expected to take over. Both rows use the same
    // positions, so a test can compare an icon in either row with SlotAt().
    for (const char* row : {"ReputationSlots", "ComplainSlots"}) {
      Node& markers = Make(row, &tally);
      for (int i = 0; i < slots; ++i)
        Make("Slot_" + std::to_string(i), &markers)
            .AddComponent<engine::RectTransform>()
            .SetAnchoredPosition(SlotAt(i));
    }
    Node& result = Make("Result", &panel);
    Label("Money", &result);
    Make("Star", &result);
    return canvas.AddComponent<game::ResultScript>();
  }
  // Slots lie 100 units apart on one line: slot 0 is at (0, -50) and slot 2 at (200, -50).
  // Different x values make a wrong slot visible in the comparison.
  static engine::Vec2 SlotAt(int i) { return {100.0f * static_cast<float>(i), -50.0f}; }
  Node* Icon(const char* row, const std::string& kind) {
    return world->FindPath(std::string("Option Canvas/Background/Tally/") + row + "/" + kind);
  }
  static engine::Vec2 At(Node* icon) { return icon->GetComponent<engine::RectTransform>()->AnchoredPosition(); }
  // Relies on the counter being the icon's first child, as Result() builds it.
  static std::string Counter(Node* icon) { return icon->Child(0)->GetComponent<engine::Text>()->GetText(); }

  // The managers are looked up through this test's world on each call and dereferenced without a
  // check, so the world must already exist.
  game::GameManager& Gm() { return *game::GameManager::GetInstance(*world); }
  game::StageManager& Stage() { return *game::StageManager::GetInstance(*world); }
};

// --- stage clock ----------------------------------------------------------------------------

// Minutes and two-digit seconds on the header clock and the stage panel alike; the seconds shown
// are the whole ones started, and a clock run past its end (or never set) reads 0:00.
TEST_F(StageflowTest, ClockTextReadsMinutesAndTwoDigitSeconds) {
  // The cases sit on both sides of each change in the text. Seconds are cut off, not rounded:
  // 119.5 gives 119 whole seconds, which is 1 minute and 59, and 59.99 stays at "0:59" instead of
  // becoming "1:00". Below ten the seconds get a leading zero, and negative or NaN input must not
  // leak a sign or garbage into the label.
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c : {Case{120.0f, "2:00"}, Case{119.5f, "1:59"}, Case{65.0f, "1:05"}, Case{60.0f, "1:00"},
                        Case{59.99f, "0:59"}, Case{9.0f, "0:09"}, Case{0.4f, "0:00"}, Case{-0.02f, "0:00"},
                        Case{600.0f, "10:00"}, Case{std::nanf(""), "0:00"}}) {
    EXPECT_EQ(game::AllTimeScript::ClockText(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(game::StageMap::TimeText(c.seconds), c.text) << "the panel reads the clock as the header does";
  }
  // Gives just the fraction of the second, as a dot and two digits, without the whole seconds.
  EXPECT_EQ(game::AllTimeScript::GetMiliSecond(2.5f), ".50");
}

// The cue lasts 0.5 s, which is two frames. The test depends on the cue updating ahead of the
// clock: the second frame clears the ready flag and the clock, coming later in that same frame,
// already takes off 0.25 s and reads 59.75.
TEST_F(StageflowTest, ClockStandsDuringTheReadyCueThenCountsDown) {
  Make("ReadyGo").AddComponent<game::ReadyGoScript>();  // before the clock, as in the scene
  game::AllTimeScript& clock = Clock(60.0f);
  Gm().GSReady(true);

  Step();  // the cue has 0.25 s left
  EXPECT_TRUE(Gm().GSReady());
  EXPECT_FLOAT_EQ(clock._allTime, 60.0f);
  EXPECT_EQ(ClockText(), "1:00");

  Step();  // the cue ends at exactly 0, and the clock starts in the same frame
  EXPECT_FALSE(Gm().GSReady());
  EXPECT_FLOAT_EQ(clock._allTime, 59.75f);
  EXPECT_EQ(ClockText(), "0:59");
  // The stage manager rates the stage by reading the clock through its registered field.
  EXPECT_FLOAT_EQ(Stage().RemainingStageTime(), 59.75f);
}

// Passing zero and ending the stage are separate frames. The clock first goes below 0, and the
// next frame notices that, sets _gameOver and puts the time back to 0.
TEST_F(StageflowTest, ClockEndsTheStageOnTheFirstFrameAfterPassingZero) {
  game::AllTimeScript& clock = Clock(60.0f);
  Step();
  EXPECT_EQ(ClockText(), "0:59") << "after the first frame of a 60 s stage";
  // With the frame above this makes 240 frames of 0.25 s, exactly 60 s, so the clock stands at 0
  // and not slightly to either side.
  Step(239);
  EXPECT_FLOAT_EQ(clock._allTime, 0.0f);
  EXPECT_FALSE(Gm()._gameOver) << "at exactly 0 the time has not run out";
  // Frame 241 takes the clock to -0.25, which does not yet count as the end.
  Step();
  EXPECT_LT(clock._allTime, 0.0f);
  EXPECT_FALSE(Gm()._gameOver);
  // Frame 242 finds the time below zero, ends the stage and resets the clock to 0.
  Step();
  EXPECT_TRUE(Gm()._gameOver);
  EXPECT_FLOAT_EQ(clock._allTime, 0.0f);
  Step(3);
  EXPECT_FLOAT_EQ(clock._allTime, 0.0f) << "holds 0 once over";
}

// --- tutorial -------------------------------------------------------------------------------

TEST_F(StageflowTest, TutorialHoldsTheClockUntilPagedThroughAndIsStored) {
  game::AllTimeScript& clock = Clock(60.0f);
  Tutorial();
  Stage().GSTutorialStage(true);

  // A touch in the very frame the overlay opens already turns to page 1.
  Touch();
  ASSERT_TRUE(Overlay()->ActiveSelf());
  EXPECT_EQ(ShownPage(), 1);
  for (int page = 2; page < game::TutorialScript::kPages; ++page) {
    // Two seconds pass on each page without a touch. Neither the clock nor the page may move on by
    // itself in that time.
    Step(8);
    EXPECT_FLOAT_EQ(clock._allTime, 60.0f) << "the tutorial flag holds the clock";
    EXPECT_TRUE(Stage().GSTutorialStage());
    Touch();
    EXPECT_EQ(ShownPage(), page);
  }
  Touch();  // the touch after the last page closes it
  EXPECT_FALSE(Overlay()->ActiveSelf());
  EXPECT_FALSE(Stage().GSTutorialStage());
  EXPECT_EQ(store->GetString("TUTORIALSAVE"), "1");
  EXPECT_EQ(ShownPage(), game::TutorialScript::kPages - 1) << "the last page stays as it was under the closed overlay";

  // With the flag cleared, a touch must not open the overlay again. This frame and the next also
  // give the clock time to move off 60.
  Touch();  // one more touch does nothing
  EXPECT_FALSE(Overlay()->ActiveSelf());
  Step();
  EXPECT_LT(clock._allTime, 60.0f) << "the stage runs once the tutorial is done";
}

// The tutorial entry loaded from the save is already 1. The stage still asks for the tutorial, but
// the next frame drops the flag without opening the overlay, even though a touch arrives in it. If
// the flag stayed set, the clock would be held with nothing on screen to page through.
TEST_F(StageflowTest, TutorialDoneInAnEarlierRunNeverOpens) {
  (*Gm()._loaded.tutorial)[0] = 1;
  game::AllTimeScript& clock = Clock(60.0f);
  Tutorial();
  Stage().GSTutorialStage(true);
  Touch();
  EXPECT_FALSE(Stage().GSTutorialStage());
  EXPECT_FALSE(Overlay()->ActiveSelf());
  Step();
  EXPECT_LT(clock._allTime, 60.0f);
}

// A touch made during the cue is lost, not kept for later. Once the cue is over the overlay opens
// on page 0, whereas a touch in the opening frame itself would already have turned to page 1. The
// frame that opens it also receives the release from the earlier Touch, so a release alone must
// not turn a page.
TEST_F(StageflowTest, TutorialWaitsForTheReadyCue) {
  Tutorial();
  Stage().GSTutorialStage(true);
  Gm().GSReady(true);
  Touch();
  EXPECT_FALSE(Overlay()->ActiveSelf());
  Gm().GSReady(false);
  Step();
  EXPECT_TRUE(Overlay()->ActiveSelf());
  EXPECT_EQ(ShownPage(), 0);
}

// --- result panel ---------------------------------------------------------------------------

TEST_F(StageflowTest, TalliesFillSlotsInOrderOfFirstAppearance) {
  game::ResultScript& result = Result(kGuestKinds, 5);
  Step();
  for (int i = 0; i < 3; ++i) result.ReputationGuest("Rocker");
  result.ReputationGuest("Gang");
  result.ComplainGuest("Gang");
  result.ReputationGuest("Nobody");  // no icon, still a satisfied guest

  // Three Rockers, one Gang and the unknown "Nobody" make 5. The complaint is not part of this
  // sum.
  EXPECT_EQ(Stage()._nowReautation, 5);
  Node* rocker = Icon("Reputation", "Rocker");
  EXPECT_TRUE(rocker->ActiveSelf());
  EXPECT_EQ(At(rocker), SlotAt(0));
  EXPECT_TRUE(rocker->Child(0)->ActiveSelf());
  EXPECT_EQ(Counter(rocker), "3");
  Node* gang = Icon("Reputation", "Gang");
  EXPECT_EQ(At(gang), SlotAt(1)) << "slots follow first appearance, not the icons' order";
  EXPECT_FALSE(gang->Child(0)->ActiveSelf());
  EXPECT_EQ(At(Icon("Complain", "Gang")), SlotAt(0)) << "each row fills from its own first slot";
  // These count the kinds that were given a slot, not the guests: Rocker and Gang on one side,
  // Gang alone on the other.
  EXPECT_EQ(result._reautationCount, 2);
  EXPECT_EQ(result._complainCount, 1);
}

// Six kinds compete for five slots. Each kind is reported once and the last one again, so 7 guests
// are counted. The placed count stops at 5, while the list keeps all 6 kinds, because repeats of
// the unplaced kind still have to find its icon and raise its counter from "1" to "2".
TEST_F(StageflowTest, KindsBeyondTheSlotsAreTalliedButPlaceNoIcon) {
  std::vector<std::string> kinds = kGuestKinds;
  kinds.push_back("GimmickGuest_1");
  game::ResultScript& result = Result(kinds, 5);
  Step();
  for (const std::string& kind : kinds) result.ReputationGuest(kind);
  result.ReputationGuest("GimmickGuest_1");

  EXPECT_EQ(Stage()._nowReautation, 7);
  EXPECT_EQ(result._reautationCount, 5);
  ASSERT_EQ(result._listReautation.size(), 6u);
  Node* extra = Icon("Reputation", "GimmickGuest_1");
  EXPECT_EQ(result._listReautation.back().Get(), extra);
  EXPECT_FALSE(extra->ActiveSelf());
  EXPECT_EQ(Counter(extra), "2") << "its repeats are counted even though it is not shown";
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(At(Icon("Reputation", kinds[i])), SlotAt(static_cast<int>(i)));
}

// The shipped panel is hidden until the stage ends, so its slot markers have never been laid
// out when the tallies are filled: each icon must still land on its own marker.
TEST_F(StageflowTest, ShippedTallyGivesEveryKindItsOwnSlotAndPicture) {
  // The stage length has to be set before the load, since the shipped scene brings its own clock.
  Stage()._gameAllTimeStage = 120.0f;
  ASSERT_TRUE(world->LoadSceneFromJson("GameScene", ShippedScene("GameScene"), "GameScene"));
  Step();
  auto* result = world->Find("Option Canvas")->GetComponent<game::ResultScript>();
  ASSERT_NE(result, nullptr);
  const std::vector<std::string> pleased = {"Rocker", "Gang", "BlackWoman"};
  const std::vector<std::string> displeased = {"Grandmother", "GimmickGuest_0"};
  // The guests are reported while the panel is still hidden, as they are in play. Only afterwards
  // is it opened and given a frame, so that the world positions compared below are those of a
  // visible panel.
  for (const std::string& kind : pleased) result->ReputationGuest(kind);
  for (const std::string& kind : displeased) result->ComplainGuest(kind);
  result->GetBackgroundObj()->SetActive(true);
  Step();

  // Expects kinds[i] on the marker Slot_i, so the lists must be in the order the guests were
  // reported. A failed ASSERT leaves just this lambda, and the test goes on with the next row.
  const auto check = [&](const char* row, const char* slots, const std::vector<std::string>& kinds) {
    std::vector<std::string> pictures;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      SCOPED_TRACE(std::string(row) + " " + kinds[i]);
      Node* icon = Icon(row, kinds[i]);
      Node* slot =
          world->FindPath(std::string("Option Canvas/Background/Tally/") + slots + "/Slot_" + std::to_string(i));
      ASSERT_TRUE(icon && slot);
      EXPECT_TRUE(icon->ActiveInHierarchy());
      EXPECT_NEAR(icon->WorldPosition().x, slot->WorldPosition().x, 1e-3f);
      EXPECT_NEAR(icon->WorldPosition().y, slot->WorldPosition().y, 1e-3f);
      pictures.push_back(icon->GetComponent<engine::Image>()->Sprite());
    }
    // std::unique only finds equal neighbours, so the names are sorted first. It returns the end
    // of the list exactly when no two kinds share a picture.
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(std::unique(pictures.begin(), pictures.end()), pictures.end()) << "each kind has its own picture";
  };
  check("Reputation", "ReputationSlots", pleased);
  check("Complain", "ComplainSlots", displeased);
  EXPECT_GT(Icon("Reputation", "Rocker")->WorldPosition().y, Icon("Complain", "Grandmother")->WorldPosition().y)
      << "reputations on the upper row";
  // Rocker was reported before Gang, so it takes the slot further left.
  EXPECT_LT(Icon("Reputation", "Rocker")->WorldPosition().x, Icon("Reputation", "Gang")->WorldPosition().x);
}

// The panel needs _gameOver set and _notGameOver cleared, both in the same frame. The failed
// settlement serves as a marker: with a minimum of 1 and no satisfied guest, _notStageClear turns
// true when the stage is settled, which the test can then watch for.
TEST_F(StageflowTest, PanelWaitsForTheLastDepartureAndShowsOnce) {
  Result(kGuestKinds, 5);
  Stage()._reautationMinNumber = 1;  // no one satisfied: the settlement is a failure
  Step();
  Node* panel = world->FindPath("Option Canvas/Background");

  Gm()._gameOver = true;
  Gm()._notGameOver = true;  // the last guest is still leaving
  Step(3);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(Stage()._notStageClear);

  Gm()._notGameOver = false;
  Step();
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(Stage()._notStageClear) << "settled through StageUnlock";

  // Both traces of the settlement are wiped by hand while the stage still counts as over. If the
  // script settled again, the panel or the flag would come back within these three frames.
  Stage()._notStageClear = false;
  panel->SetActive(false);
  Step(3);
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(Stage()._notStageClear) << "settled once";
}

// The tally counters keep their number in the label itself, so adding one means reading the text
// back. Empty text counts as 0 and gives "1", and a negative number goes up as well.
TEST_F(StageflowTest, ChangeAddCountsOnFromTheText) {
  EXPECT_EQ(game::ResultScript::ChangeAdd("4"), "5");
  EXPECT_EQ(game::ResultScript::ChangeAdd("-1"), "0");
  EXPECT_EQ(game::ResultScript::ChangeAdd(""), "1");
}

// --- camera fit -----------------------------------------------------------------------------

TEST_F(StageflowTest, CameraFitLetterboxesOrPillarboxes) {
  struct Case {
    float width, height;
    engine::Viewport expected;
  };
  const Case cases[] = {
      {3, 4, {0.125f, 0.0f, 0.75f, 1.0f}},                // wider: bars left and right
      {9, 21, {0.0f, 0.119047619f, 1.0f, 0.761904762f}},  // narrower: bars above and below
      {9, 16, {0.0f, 0.0f, 1.0f, 1.0f}},                  // exact: no bars
  };
  for (const Case& c : cases) {
    const engine::Viewport v = game::CameraResolution::Fit(c.width, c.height, engine::Viewport{});
    EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.width << ":" << c.height;
    EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.width << ":" << c.height;
    EXPECT_NEAR(v.w, c.expected.w, 1e-5f) << c.width << ":" << c.height;
    EXPECT_NEAR(v.h, c.expected.h, 1e-5f) << c.width << ":" << c.height;
  }
}

// --- touch effect ---------------------------------------------------------------------------

class TouchEffectTest : public StageflowTest {
 protected:
  // Builds a pool in which an inactive burst is a free one. The camera is needed because bursts
  // are placed in world space from a touch in screen pixels. The effect component comes last, when
  // its bursts already exist as children.
  game::TouchParticle& Effect(int bursts) {
    Make("Main Camera").AddComponent<engine::Camera>();
    Node& effect = Make("TouchEffect");
    for (int i = 0; i < bursts; ++i)
      Make("Burst_" + std::to_string(i), &effect, false).AddComponent<game::ParticleUpdate>();
    return effect.AddComponent<game::TouchParticle>();
  }
  [[nodiscard]] bool Clicked() { return !game::SoundManager::GetInstance(*world)->_effectList.empty(); }
};

// One touch takes one burst, the first free one, and leaves the second alone. Three frames are run
// afterwards, since the half second must have fully passed before the burst is hidden again.
TEST_F(TouchEffectTest, TouchShowsAFreeBurstThatReturnsAfterHalfASecond) {
  Effect(2);
  Step();
  Node* first = world->FindPath("TouchEffect/Burst_0");
  Touch({270, 480});
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_NEAR(first->WorldPosition().x, 0.0f, 1e-4f) << "the centre of the screen is the camera's position";
  EXPECT_NEAR(first->WorldPosition().y, 0.0f, 1e-4f);
  EXPECT_TRUE(Clicked());
  EXPECT_FALSE(world->FindPath("TouchEffect/Burst_1")->ActiveSelf());
  Step(3);  // 0.75 s of physics steps
  EXPECT_FALSE(first->ActiveSelf()) << "back in the pool";
}

// With the time scale at 0 scaled time stands still, so the burst's half second has to run on real
// frame time as well. The countdown goes 0.5, 0.25, 0 and the burst is hidden in the frame after
// that, hence three steps and not two.
TEST_F(TouchEffectTest, ABurstShownWhilePausedStillGoesAfterHalfASecond) {
  Effect(1);
  Step();
  world->GetClock().SetTimeScale(0.0f);  // the pause menu: no physics steps at all
  Touch({270, 480});
  Node* burst = world->FindPath("TouchEffect/Burst_0");
  ASSERT_TRUE(burst->ActiveSelf());
  Step(3);  // 0.75 s of frames, exactly 0 left after two of them
  EXPECT_FALSE(burst->ActiveSelf()) << "frozen on screen under the pause menu";
}

TEST_F(TouchEffectTest, WithEveryBurstBusyATouchPlaysNothing) {
  Effect(2);
  Step();
  for (const char* name : {"TouchEffect/Burst_0", "TouchEffect/Burst_1"}) {
    Node* burst = world->FindPath(name);
    // Switching a burst on by hand is enough to make it count as busy. The position (3, 3) is a
    // marker: a touch that reused the burst would move it away from there.
    burst->SetActive(true);
    burst->SetWorldPosition({3.0f, 3.0f});
  }
  Touch({0, 0});
  EXPECT_FALSE(Clicked());
  EXPECT_FLOAT_EQ(world->FindPath("TouchEffect/Burst_0")->WorldPosition().x, 3.0f);
}

// The effect outlives scene changes, and a newly loaded scene may bring a node of the same name.
// The newcomer has to give way, because otherwise each touch would be answered twice.
TEST_F(TouchEffectTest, ASecondTouchEffectDestroysItself) {
  game::TouchParticle& first = Effect(1);
  Step();
  const Json later = Json::parse(R"({"nodes": [{"name": "TouchEffect", "components": [{"type": "TouchParticle"}]}]})");
  ASSERT_TRUE(world->LoadSceneFromJson("StageMapScene", later, "later"));
  // The copy gets a frame in which to remove itself before the nodes are counted.
  Step();
  const std::vector<Node*> effects = world->FindAll("TouchEffect");
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(effects[0]->GetComponent<game::TouchParticle>(), &first) << "the first one survives the load";
  EXPECT_EQ(first.index, 0);
}

// --- side files -----------------------------------------------------------------------------

TEST_F(StageflowTest, TheShippedScenesWireTheirParts) {
  // The title has the touch effect too: a tap on START bursts and clicks.
  ASSERT_TRUE(world->LoadSceneFromJson("TitleScene", ShippedScene("TitleScene"), "TitleScene"));
  Step();
  ASSERT_EQ(world->FindAll("TouchEffect").size(), 1u);
  auto* effect = world->Find("TouchEffect")->GetComponent<game::TouchParticle>();
  EXPECT_EQ(effect->_particleList.size(), 5u);
  Touch({270, 750});
  EXPECT_TRUE(world->FindPath("TouchEffect/Burst_0")->ActiveSelf());
  EXPECT_FALSE(game::SoundManager::GetInstance(*world)->_effectList.empty()) << "the click";

  ASSERT_TRUE(world->LoadSceneFromJson("StageMapScene", ShippedScene("StageMapScene"), "StageMapScene"));
  Step();
  EXPECT_EQ(world->FindAll("TouchEffect").size(), 1u) << "the map's copy removes itself";
  EXPECT_EQ(world->Find("TouchEffect")->GetComponent<game::TouchParticle>(), effect);

  Stage()._gameAllTimeStage = 120.0f;
  // Set before the load, together with the stage length, so that the clock is still held after the
  // first frame and reads the full "2:00".
  Gm().GSReady(true);
  ASSERT_TRUE(world->LoadSceneFromJson("GameScene", ShippedScene("GameScene"), "GameScene"));
  Step();
  EXPECT_EQ(world->FindAll("TouchEffect").size(), 1u) << "the game scene's copy removes itself";
  EXPECT_EQ(world->Find("TouchEffect")->GetComponent<game::TouchParticle>(), effect);

  auto* result = world->Find("Option Canvas")->GetComponent<game::ResultScript>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->_reautationPos.size(), 5u);
  EXPECT_EQ(result->_complainPos.size(), 5u);
  EXPECT_EQ(result->GetBackgroundObj(), world->FindPath("Option Canvas/Background"));
  EXPECT_EQ(ClockText(), "2:00");
  EXPECT_FLOAT_EQ(Stage().RemainingStageTime(), 120.0f);
  ASSERT_NE(world->Find("StageTutorialCanvas")->GetComponent<game::TutorialScript>(), nullptr);
  EXPECT_EQ(world->Find("StageTutorialCanvas")->GetComponent<game::TutorialScript>()->GetTutorialObj(),
            world->FindPath("StageTutorialCanvas/StageOne"));
  // Makes three frames, 0.75 s, since the scene was loaded, which is past the end of the cue.
  Step(2);
  EXPECT_FALSE(Gm().GSReady()) << "the cue lets the stage go after half a second";
}

}  // namespace
