// The app shell: scene changes and their completion actions, the title's loading bar, the black
// fades and their skip requests, and the sound manager's channel pools, volumes and mutes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/core_types.h"
#include "game/flow/game_manager.h"
#include "game/shell/c_scene_manager.h"
#include "game/shell/fade_in_out_manager.h"
#include "game/shell/loding_script.h"
#include "game/shell/resource_manager.h"
#include "game/shell/shell_types.h"
#include "game/shell/sound_manager.h"
#include "game/shell/sounds.h"
#include "tests/support/shipped_scene_test.h"
#include "tests/support/silent_wav.h"

namespace {

using game::DataCollection::EChangeScene;
using Json = nlohmann::json;

// Resource names carry no extension. SetUp appends .wav to the same strings to write the files, so
// name and file cannot drift apart.
constexpr const char* kEffect = "Sound/EffectSound/ping";
constexpr const char* kMusic = "Sound/BackgroundSound/tune";
// At this step 60 frames are one second, the length of both test clips, which is why the sound
// tests step 70 frames to get past the end of one.
constexpr double kFrame = 1.0 / 60.0;

using test_support::WriteSilentWav;

test_support::WorldOptions ShellWorld() {
  test_support::WorldOptions options;
  options.resources = test_support::WorldOptions::Resources::OwnFolder;
  options.folderPrefix = "bunstack_shell_";
  return options;
}

// The shared world over a resource folder with two silent sounds, and scenes from small documents.
class ShellTest : public test_support::ShippedSceneTest {
 protected:
  ShellTest() : ShippedSceneTest(ShellWorld()) {}
  void SetUp() override {
    ShippedSceneTest::SetUp();
    WriteSilentWav(ResourceDir() / (std::string(kEffect) + ".wav"), 1.0);
    WriteSilentWav(ResourceDir() / (std::string(kMusic) + ".wav"), 1.0);
    sceneDocs = {
        {"Title",
         Json::parse(R"({"nodes": [{"name": "Bar", "components": [{"type": "Image"}, {"type": "LodingScript"}]}]})")},
        {"StageMapScene", Json::parse(R"({"nodes": [{"name": "MapOnly"}]})")},
        {"GameScene", Json::parse(R"({"nodes": [{"name": "GameOnly"}]})")},
    };
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world->RunFrame(kFrame);
      audio->Update(static_cast<float>(kFrame));
    }
  }
  [[nodiscard]] int Running(const std::string& name) const {
    int n = 0;
    for (const std::string& s : world->Sequences().DebugNames()) n += s == name ? 1 : 0;
    return n;
  }
  game::GameManager& Gm() { return *game::GameManager::GetInstance(*world); }
  game::FadeInOut& Fade() { return *game::FadeInOutManager::GetInstance(*world)->Fade(); }
  [[nodiscard]] int FadeAlpha() { return Fade()._uiImage.Get()->GetColor().a; }
};

TEST_F(ShellTest, SceneChangeRunsItsCompletionOnceInTheNewScene) {
  Open("StageMapScene");
  game::cSceneManager& scenes = *game::cSceneManager::GetInstance(*world);
  EXPECT_TRUE(scenes.GetSceneName("StageMapScene"));
  EXPECT_FALSE(scenes.GetSceneName("GameScene"));

  int calls = 0;
  bool sawNewScene = false;
  scenes.ChangeScene("GameScene", [&] {
    ++calls;
    sawNewScene = world->ActiveSceneName() == "GameScene" && !world->Find("MapOnly") && world->Find("GameOnly");
  });
  EXPECT_EQ(calls, 0) << "the load completes on a later frame";
  Step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(sawNewScene);
  EXPECT_TRUE(scenes.GetSceneName("GameScene"));
  EXPECT_FALSE(scenes.GetSceneName("gamescene")) << "names compare case-sensitively";

  // A scene that does not exist leaves the old one in place and skips the entry work.
  scenes.ChangeScene("NoSuchScene", [&] { ++calls; });
  Step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(scenes.GetSceneName("GameScene"));
}

TEST_F(ShellTest, LoadingBarPreloadsOnceThenOpensTheStageMap) {
  Open("Title");
  auto* bar = world->Find("Bar")->GetComponent<game::LodingScript>();
  game::ResourceManager& cache = *game::ResourceManager::GetInstance(*world);
  bar->StartLoading();
  EXPECT_FLOAT_EQ(bar->_progressbar.Get()->FillAmount(), 0.0f);

  Step(2);
  EXPECT_EQ(cache._audioCliplist.count("Sound/EffectSound/bell"), 1u) << "the first fill step preloads";
  // Any later preload would fill the emptied cache again.
  float last = bar->_progressbar.Get()->FillAmount();
  EXPECT_GT(last, 0.0f);
  for (int frame = 0; frame < 80 && world->ActiveSceneName() == "Title"; ++frame) {
    cache._audioCliplist.clear();
    const float fill = bar->_progressbar.Get()->FillAmount();
    EXPECT_GE(fill, last);
    last = fill;
    Step();
  }
  EXPECT_TRUE(cache._audioCliplist.empty()) << "SaveAndLoadMethod ran more than once";
  EXPECT_EQ(world->ActiveSceneName(), "StageMapScene");
  EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST_F(ShellTest, FadeInTakesAboutAHundredFramesUnlessSkipped) {
  Open("Title");
  game::FadeInOutManager& fades = *game::FadeInOutManager::GetInstance(*world);
  EXPECT_EQ(FadeAlpha(), 255) << "opaque from creation";
  Step(95);  // the first frame starts the fade-in in the title
  EXPECT_FALSE(Fade()._fadeInSuccess);
  EXPECT_GT(FadeAlpha(), 0);
  EXPECT_LT(FadeAlpha(), 255);
  Step(10);
  EXPECT_TRUE(Fade()._fadeInSuccess);
  EXPECT_EQ(FadeAlpha(), 0);

  // A skip request ends the running fade-in at its next step.
  Fade()._fadeInSuccess = false;
  Fade().FastSkipFadeOut();  // black, as a fade-out leaves the screen
  fades.FadeInStart();
  Step(10);
  EXPECT_GT(FadeAlpha(), 200);
  fades.SkipFadeInStart();
  Step();
  EXPECT_EQ(FadeAlpha(), 0);
  EXPECT_TRUE(Fade()._fadeInSuccess);
  EXPECT_FALSE(Fade()._skipFadeIn);

  // The flag reset clears the fade request even with no fade-out running.
  Gm()._fadeAction = true;
  fades.FadeOutSuccessInit(false);
  EXPECT_FALSE(Gm()._fadeAction);
}

// A fade started while another runs takes over from the opacity on screen: the screen never
// jumps back to black or to bright, and only one fade is left running. START on the map during
// its fade-in, or RETRY on the result panel (whose map fade-in meets the next stage's fade-out).
TEST_F(ShellTest, ANewFadeTakesOverFromTheOpacityShown) {
  struct Case {
    const char* name;
    bool firstToBlack;
    int framesBefore;
  } cases[] = {{"fade-out during a fade-in", false, 30}, {"fade-in during a fade-out", true, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open("StageMapScene");
    game::FadeInOutManager& fades = *game::FadeInOutManager::GetInstance(*world);
    Step();
    Gm()._scene = EChangeScene::GAME;  // a finished fade-out leaves for the map, out of the way
    Gm()._fadeAction = true;
    c.firstToBlack ? fades.FadeOutStart() : fades.FadeInStart();
    Step(c.framesBefore);
    int shown = FadeAlpha();
    ASSERT_GT(shown, 20);
    ASSERT_LT(shown, 235);
    c.firstToBlack ? fades.FadeInStart() : fades.FadeOutStart();
    EXPECT_EQ(Running("FadeInOut.FadeIn") + Running("FadeInOut.FadeOut"), 1);
    const int end = c.firstToBlack ? 0 : 255;
    for (int frame = 0; frame < 110 && shown != end; ++frame) {
      Step();
      const int now = FadeAlpha();
      if (c.firstToBlack)
        EXPECT_LE(now, shown) << "frame " << frame;
      else
        EXPECT_GE(now, shown) << "frame " << frame;
      EXPECT_LE(std::abs(now - shown), 4) << "frame " << frame << ": one step a frame";
      shown = now;
    }
    EXPECT_EQ(shown, end);
  }
}

TEST_F(ShellTest, TitleStartButtonFadesOutOnceAndLoadsTheMapAfterPreloading) {
  Open("Title");
  (void)Fade();
  Step();  // the title's first frame starts its fade-in
  Gm().TitleSceneStartButton();
  Gm().TitleSceneStartButton();
  EXPECT_EQ(Running("FadeInOut.FadeOut"), 1);
  EXPECT_EQ(Running("FadeInOut.FadeIn"), 0) << "the fade-out takes over from the unfinished fade-in";
  // From nearly black it is short: the map is there well before a whole fade's hundred frames.
  Step(50);
  EXPECT_EQ(world->ActiveSceneName(), "StageMapScene");
  EXPECT_EQ(Gm()._scene, EChangeScene::STAGEMAP);
  EXPECT_EQ(game::ResourceManager::GetInstance(*world)->_audioCliplist.count("Sound/BackgroundSound/Quenrodel"), 1u);
}

TEST_F(ShellTest, FadeOutInTheGameReturnsToTheMapAndRunsTheReturnWork) {
  Open("GameScene");
  ASSERT_EQ(Gm()._scene, EChangeScene::GAME);
  (void)Fade();
  Step();
  EXPECT_EQ(FadeAlpha(), 0) << "the game scene shows at once";
  Gm()._fadeAction = true;
  game::FadeInOutManager::GetInstance(*world)->FadeOutStart();
  Step(120);
  EXPECT_EQ(world->ActiveSceneName(), "StageMapScene");
  EXPECT_EQ(Gm()._scene, EChangeScene::STAGEMAP);
  EXPECT_FALSE(Gm().GSOneStageMapScene()) << "the next physics step finished the return";
  EXPECT_FALSE(Gm()._fadeAction);
  EXPECT_FALSE(Fade()._fadeOutSuccess);
  EXPECT_LT(FadeAlpha(), 255) << "the map fades in";
}

TEST_F(ShellTest, EffectPoolGrowsToTenThenReusesIdleChannels) {
  Open("GameScene");
  game::SoundManager& sound = *game::SoundManager::GetInstance(*world);
  sound.PlayEffectSound(kEffect);
  Step(70);  // the first play has ended
  sound.PlayEffectSound(kEffect);
  ASSERT_EQ(sound._effectList.size(), 1u);
  EXPECT_EQ(sound._effectList[0].second.size(), 2u) << "a new channel while the pool is below ten";

  for (int i = 0; i < 8; ++i) sound.PlayEffectSound(kEffect);
  const game::SoundManager::EffectPool& pool = sound._effectList[0].second;
  ASSERT_EQ(pool.size(), 10u);
  EXPECT_FALSE(pool[0]->IsPlayingSound());
  EXPECT_TRUE(pool[9]->IsPlayingSound());
  sound.PlayEffectSound(kEffect, 0.5f);  // takes the one idle channel
  EXPECT_TRUE(pool[0]->IsPlayingSound());
  EXPECT_FLOAT_EQ(pool[0]->Volume(), 0.5f);
  sound.PlayEffectSound(kEffect);  // all ten busy: dropped
  EXPECT_EQ(pool.size(), 10u);
  int channels = 0;
  sound.EnumerateEffectSoundList([&](game::Sounds& s) { channels += s.IsPlayingSound() ? 1 : 0; });
  EXPECT_EQ(channels, 10);

  pool[4]->StopSound();
  sound.PlayEffectSound(kEffect);
  EXPECT_TRUE(pool[4]->IsPlayingSound()) << "the first idle channel in creation order";

  sound.PlayEffectSound("Sound/EffectSound/missing");
  ASSERT_EQ(sound._effectList.size(), 2u);
  EXPECT_FALSE(sound._effectList[1].second[0]->IsPlayingSound());
  auto& clips = game::ResourceManager::GetInstance(*world)->_audioCliplist;
  ASSERT_EQ(clips.count("Sound/EffectSound/missing"), 1u);
  EXPECT_EQ(clips["Sound/EffectSound/missing"], nullptr) << "cached as empty";
}

TEST_F(ShellTest, AButtonInTheScenePausesAChannel) {
  sceneDocs["SoundBoard"] = Json::parse(R"({"nodes": [
      {"name": "Channel", "components": [{"type": "Sounds"}]},
      {"name": "Pause", "components": [{"type": "Button", "onClick": [{"target": "Channel", "call": "Sounds.PauseSound"}]}]}]})");
  ASSERT_NO_FATAL_FAILURE(Open("SoundBoard")) << "the scene names an operation the channel registers";
  game::Sounds& channel = *world->Find("Channel")->GetComponent<game::Sounds>();
  channel.PlaySound(kEffect, {.loop = true});
  Step(10);
  ASSERT_TRUE(channel.IsPlayingSound());
  ASSERT_TRUE(world->Find("Pause")->GetComponent<engine::Button>()->Click());
  EXPECT_FALSE(channel.IsPlayingSound());
  Step(10);
  EXPECT_FALSE(channel.IsPlayingSound()) << "stays paused";
}

TEST_F(ShellTest, MusicRestartsAndMutesWithoutStopping) {
  Open("GameScene");
  game::SoundManager& sound = *game::SoundManager::GetInstance(*world);
  (void)Gm();
  Step();  // the game manager's first frame sets the music volume
  EXPECT_FLOAT_EQ(sound.BackgroundVolume(), 0.25f);
  sound.PlayBackgroundSound(kMusic, false);
  Step(50);
  sound.PlayBackgroundSound(kMusic, false);
  Step(20);
  EXPECT_TRUE(sound._background->IsPlayingSound()) << "playing it again started it from the beginning";

  sound.BackgroundMute(true);
  EXPECT_TRUE(sound._background->IsPlayingSound());
  EXPECT_TRUE(sound._background->Mute());
  sound.BackgroundVolume(0.6f);
  sound.BackgroundMute(false);
  EXPECT_FALSE(sound._background->Mute());
  EXPECT_FLOAT_EQ(sound.BackgroundVolume(), 0.6f);
  EXPECT_FLOAT_EQ(sound._background->_audioSource->volume, 0.6f);
}

}  // namespace
