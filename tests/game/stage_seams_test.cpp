// The seams of a stage, played on the shipped scenes from the title with real taps, keys and
// pad presses: a left stage stops at once and pays nothing; once the clock has ended nothing is
// judged or tallied; every end clears the stage's earnings; and input reaches only what is drawn
// on top (the pause menu over the tutorial or a hint).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/screen/drawing.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/guests/guest_manager.h"
#include "game/guests/guest_script.h"
#include "game/guests/hamburger_manager.h"
#include "game/progress/gimmick_hints.h"
#include "game/progress/player_script.h"
#include "game/progress/tutorial_script.h"
#include "game/shell/all_time_script.h"
#include "tests/support/game_world.h"
#include "tests/support/scene_json.h"
#include "tests/support/test_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using engine::Node;

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kResultPanel = "Option Canvas/Background";
constexpr const char* kPauseButton = "Option Canvas/OptionMenu/PauseButton";
constexpr const char* kPauseMenu = "Option Canvas/OptionMenu/Option";
constexpr const char* kLeave = "Option Canvas/OptionMenu/Option/GetOutButton";
constexpr const char* kContinue = "Option Canvas/OptionMenu/Option/ContinueButton";
constexpr const char* kBarrels = "IngredientUICanvas/IngredientUiButton";
constexpr const char* kBun = "IngredientUICanvas/BreadButton";
constexpr const char* kTutorial = "StageTutorialCanvas/StageOne";
constexpr const char* kHint = "HintCanvas/Panel";
constexpr int kKeyOne = '1';

// A whole run on the shipped scenes, started on the title on a fresh store, with the drawing
// system (no render target) so that a tap lands where it is drawn.
class StageSeamsTest : public ::testing::Test {
 public:
  void SetUp() override {
    resultShown = false;
    dir = test_support::TestTempDir("bunstack_stage_seams_");
    fs::remove_all(dir);
    fs::create_directories(dir);
    audio = engine::AudioDevice::Create(true);
    store = engine::SettingsStore::Open(dir / "settings.db");
    game = std::make_unique<test_support::GameWorld>();
    world = game->world.get();
    world->GetServices().settings = store.get();
    world->GetServices().audio = audio.get();
    drawing = std::make_unique<engine::Drawing>(*world, nullptr, nullptr, nullptr, &game->resources);
    world->AddSystem(drawing.get());
    world->GetServices().drawing = drawing.get();
    world->SetSceneSource({[](std::string_view name, Json& doc, std::string& file, std::string&) {
      file = std::string(BUNSTACK_SOURCE_ASSETS) + "/Scenes/" + std::string(name) + ".json";
      doc = test_support::ReadJson(file);
      return true;
    }});
  }
  void TearDown() override {
    game.reset();
    drawing.reset();
    store.reset();
    fs::remove_all(dir);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world->RunFrame(kFrame);
      game->input.ClearFrameEvents();
      if (Shown(kResultPanel)) resultShown = true;
    }
  }
  bool StepUntil(const std::function<bool()>& done, int frames = 1800) {
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }
  bool Shown(const std::string& path) const {
    const Node* node = world->FindPath(path);
    return node && node->ActiveInHierarchy();
  }
  // A tap where the object is drawn, as a player's finger: down one frame, up the next.
  void Tap(const std::string& path) {
    Node* node = world->FindPath(path);
    ASSERT_NE(node, nullptr) << path;
    const std::optional<engine::Vec2> at = drawing->ScreenPointOf(*node);
    ASSERT_TRUE(at.has_value()) << path << " is not on screen";
    game->input.PointerDown(*at);
    Step();
    game->input.PointerUp(*at);
    Step();
  }
  void Key(int key) {
    game->input.KeyDown(key);
    Step();
  }
  void Pad(engine::PadButton button) {
    game->input.Pad().ButtonDown(button);
    Step();
    game->input.Pad().ButtonUp(button);
    Step();
  }

  game::GameManager& Gm() { return *game::GameManager::GetInstance(*world); }
  game::StageManager& Stage() { return *game::StageManager::GetInstance(*world); }
  game::PlayerScript& Player() { return *game::PlayerScript::Find(*world); }
  game::GuestManager& Guests() { return *world->Find("GuestManager")->GetComponent<game::GuestManager>(); }
  game::AllTimeScript& Clock() { return *world->FindPath("UI Canvas/AllTime")->GetComponent<game::AllTimeScript>(); }
  game::GuestScript* GuestAtCounter() {
    Node* node = Guests().CurrentGuest();
    return node ? node->GetComponent<game::GuestScript>() : nullptr;
  }
  bool OnMap() { return world->ActiveSceneName() == "StageMapScene" && !Gm()._fadeAction; }
  bool InStage() {
    return world->ActiveSceneName() == "GameScene" && Gm()._scene == game::DataCollection::EChangeScene::GAME;
  }

  // From the title to stage 1-1 in play. With `tutorialSeen` the player has paged through the
  // tutorial in an earlier run, so the stage runs at once; the first guest is then at the counter.
  void StartFirstStage(bool tutorialSeen) {
    if (tutorialSeen) store->SetString(game::keys::kTutorialSave, "1");
    std::string error;
    ASSERT_TRUE(world->LoadSceneNow("TitleScene", &error)) << error;
    Step(2);
    Tap("TitleCanvas/StartButton");
    ASSERT_TRUE(StepUntil([&] { return OnMap(); }));
    OpenFirstStage(tutorialSeen);
  }
  // From the map to stage 1-1 in play.
  void OpenFirstStage(bool tutorialSeen = true) {
    Step(30);
    Tap("StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/ButtonClear");
    Step(30);
    Tap("Option Canvas/StageOption/Normal/Panel_1/OpenButton");
    ASSERT_TRUE(StepUntil([&] { return InStage(); }));
    if (tutorialSeen) {
      ASSERT_TRUE(StepUntil([&] { return GuestAtCounter() != nullptr; }));
    }
  }
  // Ends the stage in play with `reputation` happy guests and `evaluation` points, and goes
  // back to the map through the result.
  void EndThroughTheResult(int reputation, int evaluation) {
    Stage()._nowReautation = reputation;
    Stage().GSNowEvaluationScore(evaluation);
    Gm()._gameOver = true;
    ASSERT_TRUE(StepUntil([&] { return resultShown; }));
    Step(60 * 4);
    Tap("Option Canvas/Background/ContinueButton");
    ASSERT_TRUE(StepUntil([&] { return OnMap(); }));
  }

  // Taps the barrels of the order at the counter, then the bun: a served, well-made burger.
  void TapTheOrder() {
    const Node* order = world->Find("HamburgerManager")->GetComponent<game::HamburgerManager>()->_hamburgerObj.Get();
    ASSERT_NE(order, nullptr);
    std::vector<std::string> pieces;
    for (std::size_t i = 1; i < order->ChildCount(); ++i) pieces.push_back(order->Child(i)->name);
    for (const std::string& piece : pieces) Tap(std::string(kBarrels) + "/" + piece + "/Open");
    Tap(kBun);
  }

  // What outlives a stage: the wallet, the stage's earnings and evaluation, and the saved progress.
  std::map<std::string, std::string> Progress() {
    std::map<std::string, std::string> out;
    const game::PlayerScript& player = Player();
    out["wallet"] = std::to_string(player._myMoney);
    out["stage money"] = std::to_string(player._stageMoney) + "+" + std::to_string(player._bonusMoney);
    out["evaluation"] = std::to_string(Stage().GSNowEvaluationScore());
    for (std::string_view key : {game::keys::kPlayerMoney, game::keys::kTutorialSave, game::keys::kStarAllCount,
                                 game::keys::kStage1N, game::keys::kStage1SC, game::keys::kBestScore})
      out[std::string(key)] =
          store->HasKey(key) ? store->GetString(key) + "|" + std::to_string(store->GetInt(key)) : "(none)";
    return out;
  }
  // Besides the progress, what a stage may change while it is on: its counts and tallies and
  // every guest's verdict.
  std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> out = Progress();
    out["reputation"] = std::to_string(Stage()._nowReautation);
    out["departed"] = std::to_string(Stage()._nowGuest);
    out["cleared"] = std::to_string(Stage()._stageClear);
    if (const Node* tally = world->FindPath("Option Canvas/Background/Tally")) {
      std::string shown;
      std::function<void(const Node&)> walk = [&](const Node& n) {
        if (!n.ActiveSelf()) return;
        shown += n.name;
        if (const auto* text = n.GetComponent<engine::Text>()) shown += "=" + text->GetText();
        shown += ";";
        for (const auto& child : n.Children()) walk(*child);
      };
      walk(*tally);
      out["tally"] = shown;
    }
    std::string verdicts;
    for (const auto& guest : world->Find("GuestManager")->Children())
      if (const auto* script = guest->GetComponent<game::GuestScript>())
        verdicts += std::to_string(static_cast<int>(script->GSGuestJudgment())) + (script->TimeOut() ? "t" : "") + ",";
    out["verdicts"] = verdicts;
    return out;
  }

  fs::path dir;
  std::unique_ptr<engine::AudioDevice> audio;
  std::unique_ptr<engine::SettingsStore> store;
  std::unique_ptr<test_support::GameWorld> game;
  std::unique_ptr<engine::Drawing> drawing;
  engine::World* world = nullptr;
  bool resultShown = false;
};

// Left through the pause menu, or ended by the clock: whatever is tried after that changes
// nothing of the stage, and a left stage never settles.
TEST_F(StageSeamsTest, NothingOfTheStageChangesOnceItIsLeftOrItsClockHasEnded) {
  enum class Stop { Leave, ClockOut };
  struct Case {
    const char* what;
    Stop stop;
    float clock;  // seconds left on the stage clock when it stops
    std::function<void(StageSeamsTest&)> attempt;
  };
  constexpr float kNearlyOut = 0.05f;
  const std::vector<Case> cases = {
      {"the clock runs out under the leave fade", Stop::Leave, kNearlyOut, [](StageSeamsTest&) {}},
      {"a burger tapped under the leave fade", Stop::Leave, 100.0f, [](StageSeamsTest& t) { t.TapTheOrder(); }},
      {"keys 1-6 and Space under the result", Stop::ClockOut, kNearlyOut,
       [](StageSeamsTest& t) {
         for (int k = 0; k < 6; ++k) t.Key(kKeyOne + k);
         t.Key(engine::keys::kSpace);
       }},
      {"the pad's barrels and bun under the result", Stop::ClockOut, kNearlyOut,
       [](StageSeamsTest& t) {
         for (engine::PadButton b :
              {engine::PadButton::LeftShoulder, engine::PadButton::Y, engine::PadButton::X, engine::PadButton::B})
           t.Pad(b);
       }},
      {"the waiting guest's patience under the result", Stop::ClockOut, kNearlyOut,
       [](StageSeamsTest& t) { t.Step(60 * 40); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    StartFirstStage(/*tutorialSeen=*/true);
    ASSERT_NE(GuestAtCounter(), nullptr);
    // Enough happy guests and points for three stars, were the stage to settle.
    Stage()._nowReautation = Stage()._reautationMinNumber;
    Stage().GSNowEvaluationScore(100);
    Clock()._allTime = c.clock;
    if (c.stop == Stop::Leave) {
      std::map<std::string, std::string> before = Progress();
      before["evaluation"] = "0";  // what leaving drops
      Tap(kPauseButton);
      ASSERT_TRUE(Shown(kPauseMenu));
      Tap(kLeave);
      c.attempt(*this);
      ASSERT_TRUE(StepUntil([&] { return OnMap(); }));
      Step(10);
      EXPECT_FALSE(resultShown) << "a left stage never shows its result";
      EXPECT_EQ(Progress(), before);
    } else {
      ASSERT_TRUE(StepUntil([&] { return resultShown; }));
      Step(60 * 4);  // the stars and the count-up
      const std::map<std::string, std::string> before = Snapshot();
      c.attempt(*this);
      Step(10);
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

// Every way a stage ends leaves none of its earnings behind for a later settlement to pay, and
// the next stage plays from nothing.
// The fever's time stops with the stage, so the stage's end takes the fever down itself: no
// banner or fire stays up under the result, whether the clock ran out or the player left.
TEST_F(StageSeamsTest, AFeverEndsWithItsStage) {
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "left" : "clock ran out");
    if (leave) {  // a fresh run for the second case
      TearDown();
      SetUp();
    }
    StartFirstStage(true);
    Stage()._feverStageM = true;
    Stage()._maxGuest = 10;
    for (int i = 0; i < 3; ++i) Guests().FeverStartCheck(30.0f);
    ASSERT_TRUE(Guests().Fever());
    Step(2);
    ASSERT_TRUE(Shown("UI Canvas/FeverMode"));
    if (leave) {
      Tap(kPauseButton);
      Tap(kLeave);
    } else {
      Gm()._gameOver = true;
    }
    Step(2);
    EXPECT_FALSE(Guests().Fever());
    EXPECT_FALSE(Shown("UI Canvas/FeverMode"));
    EXPECT_FALSE(Shown("BackGround/FeverFire"));
  }
}

TEST_F(StageSeamsTest, EveryEndClearsTheStageEarnings) {
  struct Case {
    const char* what;
    int reputation;  // happy guests, against the stage's minimum of 1
    int evaluation;
    bool leave;
    int paid;  // into the wallet, for 1000 earned and a fever bonus of 10
  };
  const Case cases[] = {
      {"a three-star clear", 3, 100, false, 3 * 1010},
      {"a failure", 0, 100, false, 0},
      {"a clear without a star", 1, 0, false, 0},
      {"leaving", 3, 100, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    StartFirstStage(/*tutorialSeen=*/true);
    const int wallet = Player()._myMoney;
    Player()._stageMoney = 1000;
    Player()._bonusMoney = 10;
    if (c.leave) {
      Tap(kPauseButton);
      Tap(kLeave);
      ASSERT_TRUE(StepUntil([&] { return OnMap(); }));
    } else {
      EndThroughTheResult(c.reputation, c.evaluation);
    }
    EXPECT_EQ(Player()._stageMoney, 0);
    EXPECT_EQ(Player()._bonusMoney, 0);
    EXPECT_EQ(Player()._myMoney, wallet + c.paid);

    // The next stage runs (its guest came, its clock counts down) and pays its own three stars
    // of what it earned, nothing more.
    OpenFirstStage();
    const float clock = Clock()._allTime;
    Step(30);
    EXPECT_LT(Clock()._allTime, clock);
    EXPECT_EQ(Player()._stageMoney, 0);
    Player()._stageMoney = 100;
    resultShown = false;
    EndThroughTheResult(3, 100);
    EXPECT_EQ(Player()._myMoney, wallet + c.paid + 3 * 100);
  }
}

// The count-up on the result panel shows the settlement; it never reaches into the earnings of
// a stage played while it still runs (Retry at once).
TEST_F(StageSeamsTest, TheCountUpLeavesTheNextStagesEarningsAlone) {
  StartFirstStage(/*tutorialSeen=*/true);
  Player()._stageMoney = 1000;
  Player()._bonusMoney = 10;
  Stage()._nowReautation = 3;
  Stage().GSNowEvaluationScore(100);
  Gm()._gameOver = true;
  ASSERT_TRUE(StepUntil([&] { return resultShown; }));
  Player()._stageMoney = 50;  // as the retried stage's first sale would
  Step(60 * 5);
  EXPECT_EQ(Player()._stageMoney, 50);
  EXPECT_EQ(world->FindPath("Option Canvas/Background/Result/Money")->GetComponent<engine::Text>()->GetText(),
            std::to_string(3 * 1010))
      << "the count-up still ends on the settled total";
}

// The pause menu is drawn over the tutorial and the hints: what is pressed there stays there.
// A new player who leaves the first stage during its ready cue or with its tutorial open meets
// the tutorial from its first page at the next visit; nothing marks it seen unread. Under the
// leave's fade the pause button opens nothing.
TEST_F(StageSeamsTest, ALeftFirstStageShowsItsTutorialAgainFromTheStart) {
  for (const bool leaveWithTheTutorialOpen : {false, true}) {
    SCOPED_TRACE(leaveWithTheTutorialOpen ? "left with the tutorial open" : "left during the ready cue");
    if (leaveWithTheTutorialOpen) {
      TearDown();
      SetUp();
    }
    StartFirstStage(/*tutorialSeen=*/false);
    if (leaveWithTheTutorialOpen) {
      ASSERT_TRUE(StepUntil([&] { return Shown(kTutorial); }));
    }
    Tap(kPauseButton);
    ASSERT_TRUE(Shown(kPauseMenu));
    Tap(kLeave);
    Step(5);
    Tap(kPauseButton);
    EXPECT_FALSE(Shown(kPauseMenu)) << "the pause menu opened over a stage already left";
    ASSERT_TRUE(StepUntil([&] { return OnMap(); }));
    EXPECT_FALSE(store->HasKey(game::keys::kTutorialSave));

    OpenFirstStage(/*tutorialSeen=*/false);
    ASSERT_TRUE(StepUntil([&] { return Shown(kTutorial); })) << "the tutorial never came up again";
    for (int i = 1; i < game::TutorialScript::kPages; ++i) Tap(kTutorial);
    EXPECT_TRUE(Shown(kTutorial)) << "a tap a page but the last left a page to read";
    EXPECT_FALSE(store->HasKey(game::keys::kTutorialSave));
    Tap(kTutorial);
    EXPECT_FALSE(Shown(kTutorial));
    EXPECT_EQ(store->GetString(game::keys::kTutorialSave), "1");
  }
}

TEST_F(StageSeamsTest, InputReachesOnlyWhatIsDrawnOnTop) {
  auto page = [&] {
    const Node* overlay = world->FindPath(kTutorial);
    for (std::size_t i = 0; overlay && i < overlay->ChildCount(); ++i)
      if (overlay->Child(i)->ActiveSelf() && overlay->Child(i)->name.rfind("Text", 0) == 0) return static_cast<int>(i);
    return -1;
  };
  struct Case {
    const char* what;
    std::function<void(StageSeamsTest&)> press;  // on the pause menu
  };
  // Five taps: as many as it takes to page through the tutorial.
  auto tap = [](const char* path) {
    return [path](StageSeamsTest& t) {
      for (int i = 0; i < 5; ++i) t.Tap(path);
    };
  };
  const std::vector<Case> cases = {
      {"a tap on mute", tap("Option Canvas/OptionMenu/Option/MuteButton")},
      {"a tap on Relaxed", tap("Option Canvas/OptionMenu/Option/RelaxedButton")},
      {"a tap on the effects' mute", tap("Option Canvas/OptionMenu/Option/EffectMuteButton")},
      {"a key",
       [](StageSeamsTest& t) {
         for (int i = 0; i < 5; ++i) t.Key(engine::keys::kSpace);
       }},
      // The pad's first press only shows the focus on the menu; it turns no page either.
      {"the pad's A", [](StageSeamsTest& t) { t.Pad(engine::PadButton::A); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    StartFirstStage(/*tutorialSeen=*/false);
    ASSERT_TRUE(StepUntil([&] { return Shown(kTutorial); }));
    ASSERT_EQ(page(), 0);
    Tap(kPauseButton);
    ASSERT_TRUE(Shown(kPauseMenu));
    c.press(*this);
    Tap(kContinue);
    EXPECT_TRUE(Shown(kTutorial));
    EXPECT_EQ(page(), 0) << "no page turned behind the menu";
    EXPECT_FALSE(store->HasKey(game::keys::kTutorialSave));
    // Taps on the tutorial itself still turn its pages, and the one after the last page closes it.
    for (int i = 1; i <= game::TutorialScript::kPages; ++i) Tap(kTutorial);
    EXPECT_FALSE(Shown(kTutorial));
    EXPECT_EQ(store->GetString(game::keys::kTutorialSave), "1");

    // A first-time hint under the pause menu stays up through the same presses.
    game::GimmickHints::Find(*world)->Raised(game::DataCollection::EGimmick::LID);
    Step();
    ASSERT_TRUE(Shown(kHint));
    Tap(kPauseButton);
    c.press(*this);
    Tap(kContinue);
    EXPECT_TRUE(Shown(kHint)) << "the hint waits for a press of its own";
  }
}

}  // namespace
