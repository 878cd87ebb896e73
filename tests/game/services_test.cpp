// Sign-in to the local profile and the video-ad card shown when leaving an advertising stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/game_types.h"
#include "game/progress/result_script.h"
#include "game/services/advertisings_manager.h"
#include "game/services/google_play_manager.h"
#include "game/services/local_game_services.h"
#include "game/services/local_video_ads.h"
#include "game/services/services_types.h"
#include "game/services/video_ad_card.h"
#include "tests/support/shipped_scene_test.h"

namespace {

test_support::WorldOptions ServicesWorld() {
  test_support::WorldOptions options;
  options.audio = false;
  options.folderPrefix = "bunstack_services_";
  return options;
}

class ServicesTest : public test_support::ShippedSceneTest {
 protected:
  ServicesTest() : ShippedSceneTest(ServicesWorld()) {}
  void SetUp() override {
    ShippedSceneTest::SetUp();
    world->CreateEmptyScene("GameScene");
    // The sink goes in after the base setup and the scene creation, so their lines stay out of the
    // exact comparisons in the tests.
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // The sink holds this fixture's pointer and must not outlive it.
    engine::Log::SetSink(nullptr);
    ShippedSceneTest::TearDown();
  }

  // Leaves the result panel as its button does.
  void LeaveResult(bool advertising) {
    game::StageManager::GetInstance(*world)->GSAdvertismentStage(advertising);
    // Clearing the flag first means that finding it true afterwards proves that StageSceneGo
    // started the fade.
    game::GameManager::GetInstance(*world)->_fadeAction = false;
    world->CreateNode("Result").AddComponent<game::ResultScript>().StageSceneGo();
  }
  // The card is looked up by name on each call, so the result turns null once it has gone.
  engine::Node* Card() { return world->Find("VideoAd"); }
  game::LocalGameServices& Services() { return world->Global<game::LocalGameServices>(); }

  std::vector<std::string> lines;
};

// --- sign-in -------------------------------------------------------------------------------

TEST_F(ServicesTest, SetUpOnceAndASignedInPlayerIsNotSignedInAgain) {
  game::GooglePlayManager& services = *game::GooglePlayManager::GetInstance(*world);
  services.OnLogin();
  // The second call must add neither an initialisation nor a sign-in request nor a log line.
  services.OnLogin();
  EXPECT_TRUE(services.init);
  EXPECT_EQ(Services().InitializeCount(), 1);
  EXPECT_TRUE(Services().Active());
  EXPECT_TRUE(Services().DebugLog());
  EXPECT_EQ(Services().SignInRequests(), 1);
  EXPECT_EQ(lines, std::vector<std::string>{"Success : Player"});
}

TEST_F(ServicesTest, SignInLogsTheProfileNameOrFall) {
  struct Case {
    const char* stored;  // nullptr: no name setting
    const char* line;
  };
  // A missing name and an empty one differ: the first signs in as Player, the second fails.
  for (const Case& c : {Case{nullptr, "Success : Player"}, Case{"Chef Mo", "Success : Chef Mo"}, Case{"", "Fall"}}) {
    store->DeleteAll();
    if (c.stored) store->SetString(game::LocalGameServices::kPlayerNameKey, c.stored);
    // Without signing out, the next OnLogin would find the player signed in and log nothing.
    Services().SignOut();
    lines.clear();
    game::GooglePlayManager::GetInstance(*world)->OnLogin();
    EXPECT_EQ(lines, std::vector<std::string>{c.line}) << (c.stored ? c.stored : "(none)");
  }
}

TEST_F(ServicesTest, TheGameSignsInOnItsFirstFrame) {
  game::GameManager::GetInstance(*world);
  // The test never calls OnLogin itself; creating the game manager and running one frame has to be
  // enough.
  world->RunFrame(0.02);
  EXPECT_TRUE(game::GooglePlayManager::GetInstance(*world)->init);
  EXPECT_EQ(lines, std::vector<std::string>{"Success : Player"});
}

// --- video ads -----------------------------------------------------------------------------

TEST_F(ServicesTest, AnAdShowsOnlyForAnAdvertisingStageWithAGameIdentifier) {
  struct Case {
    const char* gameId;  // nullptr: the shipped default
    bool advertising;
    bool shown;
  };
  for (const Case& c : {Case{nullptr, true, true}, Case{nullptr, false, false}, Case{"", true, false}}) {
    // A new world per case leaves no card or manager state from the one before. It starts without
    // settings, so the store, which the fixture keeps owning, is attached again.
    world = std::make_unique<engine::World>(registry);
    world->GetServices().settings = store.get();
    world->CreateEmptyScene("GameScene");
    // The store outlives the worlds, so it is emptied here; a null identifier then really means an
    // absent key.
    store->DeleteAll();
    if (c.gameId) store->SetString(game::AdvertisingsManager::kGameIdKey, c.gameId);
    LeaveResult(c.advertising);
    EXPECT_EQ(Card() != nullptr, c.shown) << c.advertising << " id " << (c.gameId ? c.gameId : "default");
    EXPECT_TRUE(game::GameManager::GetInstance(*world)->_fadeAction) << "the fade starts either way";
    if (c.gameId) {
      EXPECT_FALSE(world->Global<game::LocalVideoAds>().IsReady(game::LocalVideoAds::kVideoPlacement));
    }
  }
}

TEST_F(ServicesTest, TheAdCardOutlivesTheSceneChangeAndEndsByItself) {
  LeaveResult(true);
  ASSERT_NE(Card(), nullptr);
  const auto countdown = [&] { return Card()->FindPath("Card/Countdown")->GetComponent<engine::Text>()->GetText(); };
  EXPECT_EQ(countdown(), "3");
  EXPECT_FALSE(world->Global<game::LocalVideoAds>().IsReady("video")) << "one card at a time";

  world->GetClock().SetTimeScale(0.0f);  // even a stopped game clock does not hold it up
  // Five frames of 0.25 make 1.25 seconds; counting from 3 that leaves 1.75, which shows as 2.
  for (int i = 0; i < 5; ++i) world->RunFrame(0.25);
  EXPECT_EQ(countdown(), "2");
  world->CreateEmptyScene("StageMapScene");
  ASSERT_NE(Card(), nullptr) << "kept across the load";
  // The count starts with the time already run above, and the limit of 10 seconds ends the loop
  // even if the card never closes.
  double elapsed = 1.25;
  while (Card() && elapsed < 10.0) {
    world->RunFrame(0.25);
    elapsed += 0.25;
  }
  EXPECT_EQ(Card(), nullptr);
  // The slack of 0.5 is two frames of this loop.
  EXPECT_LE(elapsed, game::VideoAdCard::kSeconds + 0.5);
  EXPECT_TRUE(world->Global<game::LocalVideoAds>().IsReady("video")) << "ready again for the next stage";
}

}  // namespace
