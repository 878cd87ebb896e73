// The option menus of both play scenes (sound, truck menu, pause, leaving a stage, pausing on
// focus loss) and the time-bonus button, driven through the buttons and bar as a player would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/game_types.h"
#include "game/map/map_types.h"
#include "game/map/truck_drag_snapper.h"
#include "game/progress/ability_types.h"
#include "game/progress/player_script.h"
#include "game/progress/special_ability.h"
#include "game/services/services_types.h"
#include "game/shell/all_time_script.h"
#include "game/shell/option_manager.h"
#include "game/shell/options_types.h"
#include "game/shell/sound_manager.h"
#include "tests/support/shipped_scene_test.h"

namespace {

using engine::Node;
using Json = nlohmann::json;

// Both scenes hang their OptionManager node at this path, so handlers and helpers work unchanged
// in either. What differs is the panel below it: "OptionBackground" on the map, "Option" in the
// game scene.
constexpr const char* kMenu = "Option Canvas/OptionMenu";

// Builds one scene node in the form the loader reads. The active key is written only for a hidden
// node; the others leave it to the loader's default. Array arguments are spelled as Json::array
// throughout, because a braced list of string-first pairs would turn into an object instead.
Json Obj(const std::string& name, Json children = Json::array(), Json components = Json::array(), bool active = true) {
  Json node{{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
  if (!active) node["active"] = false;
  return node;
}
// Gives a component list holding one Button whose click calls op, a "Type.Method" string, on the
// node at target. With the default target the call goes to the OptionManager, wherever the button
// itself sits in the tree.
Json Press(const std::string& op, const std::string& target = kMenu) {
  return Json::array({{{"type", "Button"}, {"onClick", Json::array({{{"target", target}, {"call", op}}})}}});
}
// A bar reports its new value to op on the OptionManager node, so a test that sets the value
// drives the same handler as a drag.
Json Slider(const std::string& name, const std::string& op) {
  return Obj(
      name, Json::array(),
      Json::array({{{"type", "Scrollbar"}, {"onValueChanged", Json::array({{{"target", kMenu}, {"call", op}}})}}}));
}
// The Checkmark child starts hidden and stands for the "on" state: tests read a mute or Relaxed
// from whether it is active.
Json Tick(const std::string& name, const std::string& op) {
  return Obj(name, Json::array({Obj("Checkmark", Json::array(), Json::array(), false)}), Press(op));
}
// Music bar and mute, effect bar and mute, Relaxed: the same controls in both scenes.
Json SoundControls(const std::string& volumeOp, const std::string& muteOp) {
  // Only the music pair takes its operations from the caller, because the map and the game scene
  // call different OptionManager methods for it. The effect and Relaxed controls are wired to the
  // same methods in both.
  return Json::array({Slider("AllSoundVolumeScrollbar", volumeOp), Tick("MuteButton", muteOp),
                      Slider("EffectVolumeScrollbar", "OptionManager.EffectVolumeSetting"),
                      Tick("EffectMuteButton", "OptionManager.EffectMuteButton"),
                      Tick("RelaxedButton", "OptionManager.RelaxedButton")});
}

// The stage map's "Option Canvas" as laid out in the scene: child 1 the options, child 2 the trucks.
Json MapScene() {
  Json panel = SoundControls("OptionManager.SoundVolumeSetting", "OptionManager.MuteButton");
  panel.push_back(Obj("CloseButton", Json::array(), Press("OptionManager.MenuClose")));
  // The cover and the panel start hidden, so a test that finds them shown knows that the button
  // opened them.
  Json menu = Obj("OptionMenu",
                  Json::array({Obj("OptionButton", Json::array(), Press("OptionManager.MenuOpen")),
                               Obj("Blur", Json::array(), Json::array(), false),
                               Obj("OptionBackground", panel, Json::array(), false)}),
                  Json::array({{{"type", "OptionManager"}}}));
  // The truck buttons live under TruckMenu but still call the OptionManager on the OptionMenu
  // node, through the default target of Press.
  Json trucks =
      Obj("TruckMenu", Json::array({Obj("TruckButton", Json::array(), Press("OptionManager.TruckMenuOpen")),
                                    Obj("Blur", Json::array(), Json::array(), false),
                                    Obj("TruckBackground",
                                        Json::array({Obj("Scroll View"), Obj("CloseButton", Json::array(),
                                                                             Press("OptionManager.TruckMenuClose"))}),
                                        Json::array(), false)}));
  // The stage panels are reduced to their cover, which is what the header buttons are tested
  // against. Listing this node first also keeps the options at child 1 and the trucks at child 2.
  Json stages = Obj("StageOption", Json::array({Obj("Blur", Json::array(), Json::array(), false)}));
  // The map carries its own Player because the truck menu compares and stores that player's truck
  // skin. The game scene has none, so tests there add one when they need it.
  return Json{{"nodes", Json::array({Obj("Option Canvas", Json::array({stages, menu, trucks})),
                                     Obj("Player", Json::array(), Json::array({{{"type", "PlayerScript"}}}))})}};
}

// The game scene's "Option Canvas": child 0 the pause menu.
Json GameScene() {
  // The game scene's own music handlers go in here; a test that mutes in one scene and reads in
  // the other therefore crosses two different methods.
  Json panel = SoundControls("OptionManager.GameSoundVolumeSetting", "OptionManager.GameMuteButton");
  panel.push_back(Obj("ContinueButton", Json::array(), Press("OptionManager.GameSceneMenuClose")));
  panel.push_back(Obj("GetOutButton", Json::array(), Press("OptionManager.GetOutButton")));
  // The order of children matches the map's menu: opening button, cover, panel, with the last two
  // hidden until the pause.
  Json menu =
      Obj("OptionMenu",
          Json::array({Obj("PauseButton", Json::array(), Press("OptionManager.GameSceneMenuOpen")),
                       Obj("Blur", Json::array(), Json::array(), false), Obj("Option", panel, Json::array(), false)}),
          Json::array({{{"type", "OptionManager"}}}));
  return Json{{"nodes", Json::array({Obj("Option Canvas", Json::array({menu}))})}};
}

// The result is handed to the base constructor, which runs before any member of the fixture
// exists.
test_support::WorldOptions OptionsWorld() {
  test_support::WorldOptions options;
  options.resources = test_support::WorldOptions::Resources::OwnFolder;
  options.folderPrefix = "bunstack_options_";
  return options;
}

// Adds helpers to the world, store and input of the base class. The managers and the player are
// looked up in the current world on each call, so after Restart the same helpers give the new
// run's objects; a reference kept from before it must not be used.
class OptionsTest : public test_support::ShippedSceneTest {
 protected:
  OptionsTest() : ShippedSceneTest(OptionsWorld()) {}

  // Replaces the current scene in the same world, so a second Load in one test is a scene change
  // and not a new run. The ASSERT leaves only this helper; the test body itself goes on after a
  // failed load.
  void Load(const std::string& name, const Json& doc) {
    std::string error;
    ASSERT_TRUE(world->LoadSceneFromJson(name, doc, "test", &error)) << error;
  }
  // For presses that must be taken: it fails when Button::Click returns false. A press expected to
  // be refused has to call the button directly, as the cover test does.
  void Click(const std::string& path) {
    Node* node = world->FindPath(path);
    ASSERT_NE(node, nullptr) << path;
    EXPECT_TRUE(node->GetComponent<engine::Button>()->Click()) << path;
  }
  // Runs a quarter of a second of game and then drops the input events, so something like a lost
  // focus is seen by one frame and not again by the next.
  void Step() {
    world->RunFrame(0.25);
    input.ClearFrameEvents();
  }
  // Reads the node's own flag, not its parents', so a Checkmark counts as shown even inside a
  // closed panel. The path must exist.
  bool Shown(const std::string& path) { return world->FindPath(path)->ActiveSelf(); }
  // Without a name this is the music bar. The panel has to be the one of the loaded scene, or the
  // lookup finds no node.
  engine::Scrollbar& Bar(const std::string& panel, const char* name = "AllSoundVolumeScrollbar") {
    return *world->FindPath(std::string(kMenu) + "/" + panel + "/" + name)->GetComponent<engine::Scrollbar>();
  }
  float TimeScale() { return world->GetClock().TimeScale(); }
  // The old run's world ends (its scene with it) and a new one starts on the same store.
  void Restart() { NewWorld(); }

  game::GameManager& Gm() { return *game::GameManager::GetInstance(*world); }
  game::StageManager& Stage() { return *game::StageManager::GetInstance(*world); }
  game::SoundManager& Sound() { return *game::SoundManager::GetInstance(*world); }
  game::PlayerScript& Player() { return *game::PlayerScript::Find(*world); }
};

// --- sound ---------------------------------------------------------------------------------

TEST_F(OptionsTest, PanelShowsTheHeldVolumeAndMuteAlsoAfterASceneChange) {
  Load("StageMapScene", MapScene());
  Click(std::string(kMenu) + "/OptionButton");
  EXPECT_TRUE(Shown(std::string(kMenu) + "/Blur"));
  EXPECT_TRUE(Shown(std::string(kMenu) + "/OptionBackground"));
  // Setting the bar fires its handler at once, so the manager holds 0.4 without a frame in
  // between.
  Bar("OptionBackground").SetValue(0.4f);
  EXPECT_FLOAT_EQ(Sound().BackgroundVolume(), 0.4f);
  // Muting must leave the volume alone: the bar in the next scene is still expected at 0.4 while
  // the tick shows the mute.
  Click(std::string(kMenu) + "/OptionBackground/MuteButton");
  Click(std::string(kMenu) + "/OptionBackground/CloseButton");
  EXPECT_FALSE(Shown(std::string(kMenu) + "/OptionBackground"));

  Load("GameScene", GameScene());
  Click(std::string(kMenu) + "/PauseButton");
  EXPECT_FLOAT_EQ(Bar("Option").Value(), 0.4f);
  EXPECT_TRUE(Shown(std::string(kMenu) + "/Option/MuteButton/Checkmark"));
}

// Music and effects each have one mute, the same one on the map and in the pause menu: muting
// the effects in a stage shows as muted on the map, and unmuting there brings them back.
TEST_F(OptionsTest, EachMuteIsOneStateInBothScenes) {
  Load("GameScene", GameScene());
  Sound().PlayEffectSound("Sound/EffectSound/bell");  // one effect channel to silence
  // This pointer is used again after the map has been loaded, so the channel must outlive the game
  // scene.
  game::Sounds* channel = Sound()._effectList.at(0).second.at(0);
  Click(std::string(kMenu) + "/PauseButton");
  Click(std::string(kMenu) + "/Option/EffectMuteButton");
  EXPECT_TRUE(Sound().EffectMute());
  EXPECT_TRUE(channel->Mute());
  EXPECT_FALSE(Sound().BackgroundMute()) << "the effects' tick leaves the music alone";
  Click(std::string(kMenu) + "/Option/MuteButton");
  EXPECT_TRUE(Sound().BackgroundMute());
  EXPECT_TRUE(Sound().EffectMute()) << "the music's tick leaves the effects alone";

  Load("StageMapScene", MapScene());
  Click(std::string(kMenu) + "/OptionButton");
  const std::string panel = std::string(kMenu) + "/OptionBackground/";
  EXPECT_TRUE(Shown(panel + "MuteButton/Checkmark"));
  EXPECT_TRUE(Shown(panel + "EffectMuteButton/Checkmark"));
  // The mute was set by the pause menu and is lifted here from the map, which has to reach the
  // very channel that was silenced there.
  Click(panel + "EffectMuteButton");
  EXPECT_FALSE(Sound().EffectMute());
  EXPECT_FALSE(channel->Mute());
  EXPECT_FALSE(Shown(panel + "EffectMuteButton/Checkmark"));
  Click(panel + "MuteButton");
  EXPECT_FALSE(Sound().BackgroundMute());
  EXPECT_FALSE(Shown(panel + "MuteButton/Checkmark"));
}

// Every sound setting and Relaxed outlive the run: a new run on the same store starts with them
// and shows them. A slider is kept when its panel closes, or when the scene ends with it open.
TEST_F(OptionsTest, SettingsAreKeptAcrossRunsAndShownInTheOptions) {
  // Two passes of the same run and restart: one saves by closing the panel, the other leaves it
  // open so that ending the world has to save.
  for (bool closeThePanel : {true, false}) {
    SCOPED_TRACE(closeThePanel ? "panel closed" : "run ended with the panel open");
    // Emptied after the Restart that ends the previous pass, not before it: that world ends with
    // its options open and can write settings on the way out, and this pass must begin as a first
    // run.
    store->DeleteAll();
    Load("StageMapScene", MapScene());
    Step();
    EXPECT_FLOAT_EQ(Sound().BackgroundVolume(), 0.25f) << "a first run starts the music quiet";
    EXPECT_FALSE(Gm()._relaxedMode);
    Click(std::string(kMenu) + "/OptionButton");
    Bar("OptionBackground").SetValue(0.6f);
    Bar("OptionBackground", "EffectVolumeScrollbar").SetValue(0.3f);
    const std::string panel = std::string(kMenu) + "/OptionBackground/";
    Click(panel + "MuteButton");
    Click(panel + "EffectMuteButton");
    Click(panel + "RelaxedButton");
    if (closeThePanel) Click(panel + "CloseButton");

    // In the second pass nothing has closed the panel, so the end of this world is the last chance
    // for the two sliders to reach the store.
    Restart();
    Load("StageMapScene", MapScene());
    Step();
    // Volumes are stored as whole percents, 0.6 as 60, so the value read back is compared with a
    // small tolerance instead of exactly.
    EXPECT_NEAR(Sound().BackgroundVolume(), 0.6f, 1e-6f);
    EXPECT_NEAR(Sound().EffectVolume(), 0.3f, 1e-6f);
    EXPECT_TRUE(Sound().BackgroundMute());
    EXPECT_TRUE(Sound().EffectMute());
    EXPECT_TRUE(Gm()._relaxedMode);
    Click(std::string(kMenu) + "/OptionButton");
    EXPECT_NEAR(Bar("OptionBackground").Value(), 0.6f, 1e-6f);
    EXPECT_NEAR(Bar("OptionBackground", "EffectVolumeScrollbar").Value(), 0.3f, 1e-6f);
    EXPECT_TRUE(Shown(panel + "MuteButton/Checkmark"));
    EXPECT_TRUE(Shown(panel + "EffectMuteButton/Checkmark"));
    EXPECT_TRUE(Shown(panel + "RelaxedButton/Checkmark"));
    // The stored music volume is 60 although the music is muted: the mute is kept apart and does
    // not write a zero volume.
    EXPECT_EQ(store->GetInt("MUSICVOLUME"), 60);
    EXPECT_EQ(store->GetInt("EFFECTVOLUME"), 30);
    // Gives the next pass managers that have not yet seen this pass's settings.
    Restart();
  }
}

// Panels never stack: the gear and the truck are drawn above the earlier menus' covers, so
// while a cover is open they must not open another panel over it.
TEST_F(OptionsTest, HeaderButtonsDoNothingThroughAnOpenCover) {
  Load("StageMapScene", MapScene());
  const std::string gear = std::string(kMenu) + "/OptionButton";
  const std::string truck = "Option Canvas/TruckMenu/TruckButton";
  // Returns what Click answers instead of expecting success, so that a refused press can be
  // checked.
  const auto press = [&](const std::string& path) {
    return world->FindPath(path)->GetComponent<engine::Button>()->Click();
  };

  world->FindPath("Option Canvas/StageOption/Blur")->SetActive(true);  // a stage panel is open
  // The cover was switched directly, without any menu call, so a frame has to pass before the
  // header buttons are pressed. The same holds after each later change of a cover.
  Step();
  EXPECT_FALSE(press(gear));
  EXPECT_FALSE(press(truck));
  EXPECT_FALSE(Shown(std::string(kMenu) + "/OptionBackground"));
  EXPECT_FALSE(Shown("Option Canvas/TruckMenu/TruckBackground"));
  world->FindPath("Option Canvas/StageOption/Blur")->SetActive(false);
  Step();

  EXPECT_TRUE(press(gear));
  Step();
  EXPECT_FALSE(press(truck)) << "the garage does not open over the options";
  EXPECT_FALSE(Shown("Option Canvas/TruckMenu/TruckBackground"));
  // Closing the options takes their cover away, and after one more frame the truck button answers
  // again.
  Click(std::string(kMenu) + "/OptionBackground/CloseButton");
  Step();
  EXPECT_TRUE(press(truck));
  EXPECT_TRUE(Shown("Option Canvas/TruckMenu/TruckBackground"));
}

// Covers both orders: a channel that already exists when the volume changes, and one played
// afterwards. The second asks for 0.5 at an effect volume of 0.3 and so plays at 0.5 x 0.3 = 0.15.
TEST_F(OptionsTest, EffectVolumeSetsEveryEffectChannel) {
  Sound().PlayEffectSound("Sound/EffectSound/bell");
  Sound().EffectVolume(0.3f);
  EXPECT_FLOAT_EQ(Sound()._effectList.at(0).second.at(0)->Volume(), 0.3f);
  Sound().PlayEffectSound("Sound/EffectSound/menu_select", 0.5f);
  EXPECT_FLOAT_EQ(Sound()._effectList.at(1).second.at(0)->Volume(), 0.15f) << "an effect's own volume is scaled";
}

// --- truck menu ----------------------------------------------------------------------------

TEST_F(OptionsTest, TruckMenuCloseStoresTheTruckOnlyWhenTheChoiceChanged) {
  Load("StageMapScene", MapScene());
  // The scene data has a bare Scroll View, so the snapper is added by hand before the menu is
  // first opened.
  world->FindPath("Option Canvas/TruckMenu/TruckBackground/Scroll View")->AddComponent<game::TruckDragSnapper>();
  const std::string close = "Option Canvas/TruckMenu/TruckBackground/CloseButton";
  Click("Option Canvas/TruckMenu/TruckButton");
  EXPECT_TRUE(Shown("Option Canvas/TruckMenu/Blur"));
  Click(close);
  EXPECT_FALSE(Shown("Option Canvas/TruckMenu/TruckBackground"));
  EXPECT_FALSE(store->HasKey("NOWTRUCKTYPE")) << "same truck: nothing written";

  Click("Option Canvas/TruckMenu/TruckButton");
  // The skin changes while the menu is open, between the press that opens it and the one that
  // closes it. This stands in for the player dragging to another truck.
  Player()._playerTruckSkin = 2;
  Click(close);
  // The default of -1 tells a missing key from a stored truck 0.
  EXPECT_EQ(store->GetInt("NOWTRUCKTYPE", -1), 2);
}

// --- pause and leaving ---------------------------------------------------------------------

TEST_F(OptionsTest, PauseStopsGameTimeUntilContinue) {
  Load("GameScene", GameScene());
  Click(std::string(kMenu) + "/PauseButton");
  EXPECT_EQ(TimeScale(), 0.0f);
  // Read after the pause, so the frame that follows would show up as 0.25 s if the clock still
  // ran. With a scale of 0 it adds exactly nothing, which is why the times are compared for
  // equality.
  const double before = world->GetClock().Time();
  Step();
  EXPECT_EQ(world->GetClock().Time(), before);
  Click(std::string(kMenu) + "/Option/ContinueButton");
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(Shown(std::string(kMenu) + "/Option"));
  EXPECT_FALSE(Shown(std::string(kMenu) + "/Blur"));
}

TEST_F(OptionsTest, LeavingDropsTheStageUnlessAFadeIsUnderWay) {
  Load("GameScene", GameScene());
  game::PlayerScript& player = world->CreateNode("Player").AddComponent<game::PlayerScript>();
  const int wallet = player._myMoney;
  // Gives every stage counter a value other than zero, so that the later check for 0 proves each
  // one was cleared and not merely untouched.
  auto earn = [&] {
    player._stageMoney = 120;
    player._bonusMoney = 30;
    player._saleAddMoney = 7;
    player._saleSubtractMoney = 2;
    Stage().GSNowEvaluationScore(40);
  };
  earn();
  Click(std::string(kMenu) + "/PauseButton");
  // Stands for a scene change in progress. The press is still taken, but it must change nothing:
  // the stage money stays at 120 and the game stays paused.
  Gm()._fadeAction = true;
  Click(std::string(kMenu) + "/Option/GetOutButton");
  EXPECT_FALSE(Stage()._notStageClear) << "a scene change is already under way";
  EXPECT_EQ(player._stageMoney, 120);
  EXPECT_EQ(TimeScale(), 0.0f);

  // With the flag down the same button does leave: it raises the flag itself, closes the panel,
  // sets time going again and clears the stage's counters.
  Gm()._fadeAction = false;
  Click(std::string(kMenu) + "/Option/GetOutButton");
  EXPECT_TRUE(Gm()._fadeAction);
  EXPECT_TRUE(Stage()._notStageClear);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(Shown(std::string(kMenu) + "/Option"));
  for (int money : {player._stageMoney, player._bonusMoney, player._saleAddMoney, player._saleSubtractMoney,
                    Stage().GSNowEvaluationScore()})
    EXPECT_EQ(money, 0);
  // The dropped earnings are not paid out: the wallet holds what it held before the stage.
  EXPECT_EQ(player._myMoney, wallet);
}

TEST_F(OptionsTest, LeavingTheOpenFirstTutorialStartsItAgainNextTime) {
  Load("GameScene", GameScene());
  game::PlayerScript& player = world->CreateNode("Player").AddComponent<game::PlayerScript>();
  // Sets up a first tutorial that is under way at step 3. Leaving must take back both the started
  // flag and the step, or the next visit would go on from the middle.
  Stage().GSTutorialStage(true);
  Stage()._tutorialList = game::DataCollection::ETutorialStage::ONESTAGE;
  player._startTutorial = true;
  player._nextTutorial = 3;
  Click(std::string(kMenu) + "/PauseButton");
  Click(std::string(kMenu) + "/Option/GetOutButton");
  EXPECT_FALSE(player._startTutorial);
  EXPECT_EQ(player._nextTutorial, 0);
}

TEST_F(OptionsTest, LosingFocusPausesARunningStageAndStaysPaused) {
  struct Case {
    bool gameOver;
    bool pauses;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    Load("GameScene", GameScene());
    // Both cases share one world, and the first ends paused. Without this the game-over case would
    // start at a scale of 0 and fail its check for 1.
    world->GetClock().SetTimeScale(1.0f);
    Gm()._gameOver = c.gameOver;
    Step();
    // The event is taken by the next Step and then cleared, so the Step after that runs without it
    // and shows that the pause holds by itself.
    input.FocusLost();
    Step();
    EXPECT_EQ(TimeScale(), c.pauses ? 0.0f : 1.0f) << c.gameOver;
    EXPECT_EQ(Shown(std::string(kMenu) + "/Option"), c.pauses) << c.gameOver;
    Step();
    EXPECT_EQ(TimeScale(), c.pauses ? 0.0f : 1.0f) << "no resume by itself";
  }
}

// --- time bonus ----------------------------------------------------------------------------

TEST_F(OptionsTest, TimeBonusAddsThirtySecondsPerPress) {
  struct Case {
    float left;
    int presses;
    float expected;
  };
  // Each press adds 30: 100 + 2 x 30 = 160, and 0.5 + 30 = 30.5 for a clock that has almost run
  // out.
  for (const Case& c : {Case{100.0f, 2, 160.0f}, Case{0.5f, 1, 30.5f}}) {
    world->CreateEmptyScene("GameScene");
    Node& canvas = world->CreateNode("UI Canvas");
    // Six siblings come first, which makes AllTime child 6 of the canvas that carries the ability.
    for (int i = 0; i < 6; ++i) world->CreateNode("Other " + std::to_string(i), &canvas);
    game::AllTimeScript& clock = world->CreateNode("AllTime", &canvas).AddComponent<game::AllTimeScript>();
    game::SpecialAbility& ability = canvas.AddComponent<game::SpecialAbility>();
    // Set directly and read back without running a frame, so no time ticks away between the
    // presses and the result is exact.
    clock._allTime = c.left;
    for (int i = 0; i < c.presses; ++i) ability.AllTimeUpButton();
    EXPECT_FLOAT_EQ(clock._allTime, c.expected) << c.left;
  }
}

}  // namespace
