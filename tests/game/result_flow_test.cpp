// The result panel's three ways back: OK, Retry and Next, through the shipped scenes from the
// title, and the rule of "NEW BEST!".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/progress/daily_stage.h"
#include "game/progress/player_script.h"
#include "game/progress/result_breakdown.h"
#include "game/progress/result_rules.h"
#include "game/shell/kept_settings.h"
#include "tests/support/game_world.h"
#include "tests/support/scene_json.h"
#include "tests/support/test_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

TEST(NewBestTest, MoreStarsThanBeforeOrAHigherBestScore) {
  struct Case {
    game::ResultOutcome outcome;
    bool newBest;
  };
  // The fields are scoreMode, stars, bestStars, score and bestScore. The first decides which pair
  // is compared, and the new value must be strictly greater.
  const Case cases[] = {
      {{false, 1, 0, 0, 0}, true},        // a first clear with a star
      {{false, 0, 0, 0, 0}, false},       // cleared without a star
      {{false, 2, 2, 0, 0}, false},       // as many stars as before
      {{false, 3, 2, 0, 0}, true},        // one more
      {{false, 1, 3, 9999, 0}, false},    // money never counts on a normal stage
      {{true, 0, 0, 5000, 4999}, true},   // score mode: higher than the kept best
      {{true, 3, 0, 5000, 5000}, false},  // equal is not better, stars never count there
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::IsNewBest(c.outcome), c.newBest)
        << c.outcome.scoreMode << " " << c.outcome.stars << "/" << c.outcome.bestStars << " " << c.outcome.score << "/"
        << c.outcome.bestScore;
}

constexpr double kFrame = 1.0 / 60.0;

// A whole run on the shipped scenes, started on the title, without drawing; each run starts on
// a fresh store.
class ResultFlowTest : public ::testing::Test {
 protected:
  // The audio device is made once per test and kept across runs, while StartRun rebuilds the world
  // and the store each time.
  void SetUp() override {
    dir = test_support::TestTempDir("bunstack_result_flow_");
    audio = engine::AudioDevice::Create(true);
  }
  // The world holds plain pointers to the store and the audio device, so it goes first. The store
  // is closed before its directory is deleted.
  void TearDown() override {
    game.reset();
    store.reset();
    fs::remove_all(dir);
  }

  void StartRun() {
    game.reset();
    store.reset();
    fs::remove_all(dir);
    store = engine::SettingsStore::Open(dir / "settings.db");
    game = std::make_unique<test_support::GameWorld>();
    world = game->world.get();
    world->GetServices().settings = store.get();
    world->GetServices().audio = audio.get();
    world->SetSceneSource({[](std::string_view name, Json& doc, std::string& file, std::string&) {
      file = std::string(BUNSTACK_SOURCE_ASSETS) + "/Scenes/" + std::string(name) + ".json";
      doc = test_support::ReadJson(file);
      return true;
    }});
    std::string error;
    ASSERT_TRUE(world->LoadSceneNow("TitleScene", &error)) << error;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world->RunFrame(kFrame);
      game->input.ClearFrameEvents();
    }
  }
  // Steps until `done`, at most `frames` frames.
  bool StepUntil(const std::function<bool()>& done, int frames = 1200) {
    for (int i = 0; i < frames && !done(); ++i) Step();
    return done();
  }
  bool Shown(const std::string& path) {
    engine::Node* node = world->FindPath(path);
    return node && node->ActiveInHierarchy();
  }
  void Press(const std::string& path) {
    engine::Node* node = world->FindPath(path);
    ASSERT_NE(node, nullptr) << path;
    ASSERT_TRUE(node->GetComponent<engine::Button>()->Click()) << path;
  }
  game::GameManager& Gm() { return *game::GameManager::GetInstance(*world); }
  std::string Text(const std::string& path) { return world->FindPath(path)->GetComponent<engine::Text>()->GetText(); }
  // Where a button of the panel's row stands across.
  float X(const std::string& path) {
    return world->FindPath(path)->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
  }
  game::StageManager& Stage() { return *game::StageManager::GetInstance(*world); }
  bool OnMap() { return world->ActiveSceneName() == "StageMapScene" && !Gm()._fadeAction; }
  bool InStage() {
    return world->ActiveSceneName() == "GameScene" && Gm()._scene == game::DataCollection::EChangeScene::GAME;
  }

  // A fresh run from the title to stage 1-1 in play, through the map and the stage's panel.
  void StartFirstStage() {
    StartRun();
    Step(2);
    Press("TitleCanvas/StartButton");
    ASSERT_TRUE(StepUntil([&] { return OnMap(); }));
    Step(2);
    // Takes the player's own route: the map entry opens the stage's panel, and the panel's button
    // starts the stage.
    Press("StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/ButtonClear");
    Press("Option Canvas/StageOption/Normal/Panel_1/OpenButton");
    ASSERT_TRUE(StepUntil([&] { return InStage(); }));
  }
  // Stage 1-1 ends with three happy guests and a top score, and the result panel settles it.
  void PlayFirstStageToItsResult() {
    StartFirstStage();
    Step(60);
    // The result is set by hand instead of serving guests. _gameOver comes last, because it sets
    // off the settlement that uses the other two values.
    Stage()._nowReautation = 3;
    Stage().GSNowEvaluationScore(100);
    Gm()._gameOver = true;
    ASSERT_TRUE(StepUntil([&] { return Shown("Option Canvas/Background/ContinueButton"); }));
    Step(120);  // the stars and the money count-up
  }

  // Every key the game keeps, as text.
  std::map<std::string, std::string> Kept() {
    // Keeps the text and the integer reading of each key, and "(none)" for an absent one, so a key
    // that merely appears also makes two maps differ.
    std::map<std::string, std::string> out;
    for (std::string_view key :
         {game::keys::kPlayerMoney, game::keys::kPlayerDiamond, game::keys::kTutorialSave, game::keys::kStarAllCount,
          game::keys::kStagePage, game::keys::kStage1N, game::keys::kStage2N, game::keys::kStage1SC,
          game::keys::kStage2SC, game::keys::kStage1Hidden, game::keys::kNowTruckType, game::keys::kTruckType,
          game::keys::kBestScore, game::keys::kMusicVolume, game::keys::kMusicMute, game::keys::kEffectVolume,
          game::keys::kEffectMute, game::keys::kRelaxed})
      out[std::string(key)] =
          store->HasKey(key) ? store->GetString(key) + "|" + std::to_string(store->GetInt(key)) : "(none)";
    return out;
  }

  fs::path dir;
  std::unique_ptr<engine::SettingsStore> store;
  std::unique_ptr<engine::AudioDevice> audio;
  std::unique_ptr<test_support::GameWorld> game;
  // Borrowed from game and valid only until the next StartRun or TearDown.
  engine::World* world = nullptr;
};

TEST_F(ResultFlowTest, RetryAndNextLeaveTheStoreAsOkDoes) {
  PlayFirstStageToItsResult();
  EXPECT_EQ(world->FindPath("Option Canvas/Background/Ribbon/Title")->GetComponent<engine::Text>()->GetText(),
            "STAGE CLEAR");
  EXPECT_TRUE(Shown("Option Canvas/Background/NextButton"));
  EXPECT_TRUE(Shown("Option Canvas/Background/NewBest")) << "three stars on a stage that had none";
  Press("Option Canvas/Background/ContinueButton");
  ASSERT_TRUE(StepUntil([&] { return OnMap(); }));
  Step(10);
  const auto afterOk = Kept();
  EXPECT_EQ(afterOk.at("STAGE1N").substr(0, 2), "1,");
  EXPECT_FALSE(Shown("Option Canvas/StageOption/Normal/Panel_1"));
  EXPECT_FALSE(Shown("Option Canvas/StageOption/Normal/Panel_2"));

  PlayFirstStageToItsResult();
  Press("Option Canvas/Background/RetryButton");
  ASSERT_TRUE(StepUntil([&] { return world->ActiveSceneName() == "StageMapScene"; }));
  ASSERT_TRUE(StepUntil([&] { return InStage(); })) << "Retry plays the stage again";
  EXPECT_EQ(Stage()._nowStage[0], 0);
  EXPECT_EQ(Stage().GSEStageCollection(), game::DataCollection::EStageCollection::STAGE_1);
  EXPECT_EQ(Kept(), afterOk) << "the replay has earned nothing yet";

  PlayFirstStageToItsResult();
  Press("Option Canvas/Background/NextButton");
  ASSERT_TRUE(StepUntil([&] { return OnMap(); }));
  ASSERT_TRUE(StepUntil([&] { return Shown("Option Canvas/StageOption/Normal/Panel_2"); }, 120))
      << "Next opens the next stage's panel";
  EXPECT_FALSE(Shown("Option Canvas/StageOption/Normal/Panel_1"));
  EXPECT_EQ(Kept(), afterOk);
}

// The daily stage plays a catalogue stage but has no next one: its clear offers no NEXT.
TEST_F(ResultFlowTest, TheDailyStageOffersNoNext) {
  StartFirstStage();
  game::DailyRun& daily = game::DailyRun::Of(*world);
  daily.running = true;
  daily.date = game::CivilDate{2027, 1, 4};
  Step(60);
  Stage()._nowReautation = 3;
  Stage().GSNowEvaluationScore(100);
  Gm()._gameOver = true;
  ASSERT_TRUE(StepUntil([&] { return Shown("Option Canvas/Background/ContinueButton"); }));
  Step(120);
  EXPECT_EQ(world->FindPath("Option Canvas/Background/Ribbon/Title")->GetComponent<engine::Text>()->GetText(),
            "STAGE CLEAR");
  EXPECT_FALSE(Shown("Option Canvas/Background/NextButton"));
  EXPECT_TRUE(Shown("Option Canvas/Background/RetryButton"));
  // Back on the map the catalogue stage it played is as it was: not cleared, neither in play
  // nor in the saves.
  Press("Option Canvas/Background/ContinueButton");
  ASSERT_TRUE(StepUntil([&] { return OnMap(); }));
  Step(10);
  ASSERT_NE(game::PlayerScript::Find(*world)->_stageMap_0_Clear_Normal, nullptr);
  EXPECT_EQ((*game::PlayerScript::Find(*world)->_stageMap_0_Clear_Normal)[0], 0);
  EXPECT_EQ(Kept().at("STAGE1N").substr(0, 2), "0,");
}

TEST_F(ResultFlowTest, AFailedStageSaysSoAndOffersNoNext) {
  StartFirstStage();
  Gm()._gameOver = true;  // nobody served
  ASSERT_TRUE(StepUntil([&] { return Shown("Option Canvas/Background/ContinueButton"); }));
  Step(120);
  EXPECT_EQ(world->FindPath("Option Canvas/Background/Ribbon/Title")->GetComponent<engine::Text>()->GetText(),
            "FAILED");
  EXPECT_FALSE(Shown("Option Canvas/Background/NextButton"));
  EXPECT_FALSE(Shown("Option Canvas/Background/NewBest"));
  EXPECT_TRUE(Shown("Option Canvas/Background/RetryButton"));
  // It names the goal it missed, where a clear spells out its money.
  EXPECT_TRUE(Shown("Option Canvas/Background/Result/Reason"));
  EXPECT_EQ(Text("Option Canvas/Background/Result/Reason"), "Happy guests 0 / 1");
  EXPECT_FALSE(Shown("Option Canvas/Background/Result/Breakdown"));
  EXPECT_FALSE(Shown("Option Canvas/Background/Result/EarnedLabel"));
  // Retry and OK stand centred in their row.
  EXPECT_FLOAT_EQ(X("Option Canvas/Background/RetryButton"), -X("Option Canvas/Background/ContinueButton"));
}

TEST(ResultBreakdownTest, TheStarsMultiplyTheSalesAndTheFeverBonus) {
  const struct {
    game::Earnings earnings;
    int earned;
    const char* text;
  } cases[] = {
      {{4100, 0, 3}, 12300, "Sales 4100 \u00D7 3 stars"},
      {{7900, 1500, 3}, 28200, "Sales 7900 + fever bonus 1500 \u00D7 3 stars"},
      {{5700, 0, 1}, 5700, "Sales 5700 \u00D7 1 star"},
      {{2147483647, 10, 2}, 2147483647, "Sales 2147483647 + fever bonus 10 \u00D7 2 stars"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::Earned(c.earnings), c.earned) << c.text;
    EXPECT_EQ(game::BreakdownText(c.earnings), c.text);
  }
  EXPECT_EQ(game::FailureReasonText(1, 3), "Happy guests 1 / 3");
}

// A clear spells its money out, and what it spells out is what the wallet gains and what the
// panel and the header show once the count-up is over.
TEST_F(ResultFlowTest, AClearsBreakdownAddsUpToTheWalletChange) {
  StartFirstStage();
  Step(60);
  game::PlayerScript& player = *game::PlayerScript::Find(*world);
  const int before = player._myMoney;
  player._stageMoney = 4100;
  player._bonusMoney = 300;
  Stage()._nowReautation = 3;
  Stage().GSNowEvaluationScore(100);
  Gm()._gameOver = true;
  ASSERT_TRUE(StepUntil([&] { return Shown("Option Canvas/Background/ContinueButton"); }));
  Step(400);  // the stars and every step of the count-up
  const int stars = Stage()._resultStars;
  ASSERT_EQ(stars, 3);
  const int gained = player._myMoney - before;
  EXPECT_EQ(gained, stars * (4100 + 300));
  EXPECT_EQ(Text("Option Canvas/Background/Result/Breakdown"), game::BreakdownText({4100, 300, stars}));
  EXPECT_EQ(Text("Option Canvas/Background/Result/Money"), std::to_string(gained));
  EXPECT_EQ(Text("UI Canvas/PlayerMoney/Text"), std::to_string(gained)) << "the header shows the same sum";
  EXPECT_FALSE(Shown("Option Canvas/Background/Result/Reason"));
  // Retry, OK and Next stand centred in their row.
  EXPECT_FLOAT_EQ(X("Option Canvas/Background/ContinueButton"), 0.0f);
  EXPECT_FLOAT_EQ(X("Option Canvas/Background/RetryButton"), -X("Option Canvas/Background/NextButton"));
}

// Escape on the result panel is its OK: back to the map, no retry, no next.
TEST_F(ResultFlowTest, EscapeOnTheResultDoesWhatOkDoes) {
  PlayFirstStageToItsResult();
  game->input.KeyDown(engine::keys::kEscape);
  Step();
  EXPECT_TRUE(Gm()._fadeAction) << "on its way to the map";
  EXPECT_FALSE(Shown("Option Canvas/OptionMenu/Option")) << "not the pause menu";
  ASSERT_TRUE(StepUntil([&] { return OnMap(); }));
  Step(10);
  EXPECT_FALSE(Shown("Option Canvas/StageOption/Normal/Panel_2")) << "not Next";
  EXPECT_EQ(world->ActiveSceneName(), "StageMapScene") << "not Retry";
}

}  // namespace

namespace {

// WCAG's relative luminance of a "#RRGGBB" colour.
double Luminance(const std::string& hex) {
  double channel[3];
  for (int i = 0; i < 3; ++i) {
    const double c = std::stoi(hex.substr(1 + 2 * static_cast<std::size_t>(i), 2), nullptr, 16) / 255.0;
    channel[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  }
  return 0.2126 * channel[0] + 0.7152 * channel[1] + 0.0722 * channel[2];
}

// "NEW BEST!" reads clearly on its pill: a contrast of at least 4.5 to 1.
TEST(ResultLookTest, NewBestStandsOutFromItsPill) {
  const Json scene = test_support::ReadJson(fs::path(BUNSTACK_SOURCE_ASSETS) / "Scenes/GameScene.json");
  const Json* newBest = nullptr;
  for (const Json& node : scene["nodes"])
    if (node["name"] == "Option Canvas")
      for (const Json& child : node["children"])
        if (child["name"] == "Background")
          for (const Json& part : child["children"])
            if (part["name"] == "NewBest") newBest = &part;
  ASSERT_NE(newBest, nullptr);
  std::string pill, ink;
  for (const Json& c : (*newBest)["components"])
    if (c["type"] == "Image") pill = c["sprite"];
  for (const Json& c : (*newBest)["children"][0]["components"])
    if (c["type"] == "Text") ink = c["color"];
  std::ifstream svg(fs::path(BUNSTACK_SOURCE_ASSETS) / "Resources" / (pill + ".svg"));
  const std::string picture((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  // The pill's face is its first filled shape.
  const std::size_t at = picture.find("fill=\"#");
  ASSERT_NE(at, std::string::npos) << pill;
  const std::string face = picture.substr(at + 6, 7);
  const double a = Luminance(face), b = Luminance(ink.substr(0, 7));
  EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5) << ink << " on " << face;
}

}  // namespace
