// The autoplay bot through the real binary on a fresh data folder: it plays from the title with
// a player's taps, reports each stage in one JSON line, and what it reports is what was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings/data_dir.h"
#include "engine/settings/settings_store.h"
#include "game/progress/judgment_look.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class AutoplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bunstack-autoplay-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program headless on this test's data folder; returns its exit status and fills
  // `lines` with the JSON lines it printed.
  int Run(const std::string& args, std::vector<Json>& lines, const std::string& input = "") {
    const fs::path in = dir / "stdin.txt";
    std::ofstream(in) << input;
    // A fixed seed unless the test gives one, so what a run deals is the same every time.
    const std::string seed = args.find("--seed") == std::string::npos ? " --seed " + defaultSeed : "";
    const std::string command = std::string(BUNSTACK_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                                seed + " " + args + " < " + in.string() + " 2>" + (dir / "stderr.txt").string();
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int raw = ::pclose(pipe);
    std::istringstream text(out);
    std::string line;
    while (std::getline(text, line)) lines.push_back(Json::parse(line));
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Stderr() const {
    std::ifstream f(dir / "stderr.txt");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }

  fs::path dir;
  std::string defaultSeed = "1";
};

TEST_F(AutoplayTest, BadStageListsAreRefused) {
  for (const char* args : {"--autoplay", "--stage 1-1", "--autoplay --stage 1-16", "--autoplay --stage 2-13",
                           "--autoplay --stage 3-1", "--autoplay --stage 1-0", "--autoplay --stage one",
                           "--autoplay --stage 1-1 --bot-mistakes 1.5", "--autoplay --stage 1-1 --console"}) {
    std::vector<Json> lines;
    EXPECT_EQ(Run(args, lines), 2) << args;
    EXPECT_TRUE(lines.empty()) << args;
  }
}

// The second stage opens only once the first is cleared: said so, not skipped.
TEST_F(AutoplayTest, ALockedStageIsReported) {
  std::vector<Json> lines;
  ASSERT_EQ(Run("--autoplay --stage 1-2 --seed 7", lines), 0) << Stderr();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (Json{{"stage", "1-2"}, {"seed", 7}, {"locked", true}}));
}

TEST_F(AutoplayTest, FirstThreeStagesAreClearedAndSaved) {
  std::vector<Json> lines;
  ASSERT_EQ(Run("--autoplay --stage 1-1 --stage 1-2 --stage 1-3 --seed 1", lines), 0) << Stderr();
  ASSERT_EQ(lines.size(), 3u);
  int wallet = 100, stars = 0;
  const int lineLength[] = {3, 4, 5};  // guests in each stage's line
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Json& s = lines[i];
    SCOPED_TRACE(s.dump());
    EXPECT_EQ(s["stage"], "1-" + std::to_string(i + 1));
    EXPECT_EQ(s["cleared"], true);
    EXPECT_GE(s["stars"].get<int>(), 1);
    EXPECT_LE(s["stars"].get<int>(), 3);
    int judged = 0;
    for (const auto& [kind, n] : s["judgments"].items()) judged += n.get<int>();
    EXPECT_EQ(judged + s["guests_timed_out"].get<int>(), lineLength[i]) << "each guest in line is counted once";
    EXPECT_GE(s["guests_served"].get<int>(), judged);
    EXPECT_GT(s["frames"].get<long long>(), 0);
    // Each of these stages is over long before its two-minute clock, so no fever is cut short:
    // every one lasts its 20 seconds, however fast the bot serves the fever guests.
    ASSERT_LT(s["frames"].get<long long>(), 120 * 60);
    ASSERT_TRUE(s["fevers"].is_array());
    for (const Json& seconds : s["fevers"]) EXPECT_EQ(seconds.get<double>(), 20.0);
    EXPECT_EQ(s["fevers"].empty(), i < 2) << "only the third stage has fevers";
    // A clear pays the stars times the stage's takings and fever bonus into the wallet.
    wallet += s["stars"].get<int>() * (s["stage_money"].get<int>() + s["fever_bonus"].get<int>());
    EXPECT_EQ(s["wallet"], wallet);
    stars += s["stars"].get<int>();
  }

  std::vector<Json> saved;
  ASSERT_EQ(
      Run("--console", saved, "setting STAGE1N\nsetting STAGE1SC\nsetting PLAYERMONEY\nsetting STARALLCOUNT\nquit\n"),
      0)
      << Stderr();
  ASSERT_EQ(saved.size(), 5u);
  EXPECT_EQ(saved[0]["string"], "1,1,1,0,0,0,0,0,0,0,0,0,0,0,0");
  const std::string starList = std::to_string(lines[0]["stars"].get<int>()) + "," +
                               std::to_string(lines[1]["stars"].get<int>()) + "," +
                               std::to_string(lines[2]["stars"].get<int>()) + ",0,0,0,0,0,0,0,0,0,0,0,0";
  EXPECT_EQ(saved[1]["string"], starList);
  EXPECT_EQ(saved[2]["int"], lines[2]["wallet"]);
  EXPECT_EQ(saved[3]["int"], stars);
}

// With mistakes the bot also freezes on a guest now and then, so besides every judgment a
// few stages hold at least one time-out. (Seed 1: four plays of the first stage show all.)
TEST_F(AutoplayTest, MistakesBringEveryJudgmentAndATimeOut) {
  std::vector<Json> lines;
  const std::string fourFirstStages = "--autoplay --stage 1-1 --stage 1-1 --stage 1-1 --stage 1-1";
  ASSERT_EQ(Run(fourFirstStages + " --bot-mistakes 0.3 --seed 1 --no-draw", lines), 0) << Stderr();
  ASSERT_EQ(lines.size(), 4u);
  Json total = Json::object();
  int timedOut = 0;
  for (const Json& s : lines) {
    int judged = 0;
    for (const auto& [kind, n] : s["judgments"].items()) {
      total[kind] = total.value(kind, 0) + n.get<int>();
      judged += n.get<int>();
    }
    EXPECT_EQ(judged + s["guests_timed_out"].get<int>(), 3) << s.dump();
    timedOut += s["guests_timed_out"].get<int>();
  }
  for (const auto& [kind, n] : total.items()) EXPECT_GE(n.get<int>(), 1) << kind << " in " << total.dump();
  EXPECT_GE(timedOut, 1);
  // The report names each judgment by the word the player sees, in the game's order.
  std::vector<std::string> words;
  for (int j = 0; j < 5; ++j) {
    std::string word(game::LookOf(static_cast<game::DataCollection::EGuestJudgment>(j)).word);
    std::erase(word, '!');
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    words.push_back(word);
  }
  EXPECT_EQ(words, (std::vector<std::string>{"perfect", "great", "nice", "ok", "wrong"}));
  std::vector<std::string> reported;
  for (const auto& [kind, n] : lines[0]["judgments"].items()) reported.push_back(kind);
  std::ranges::sort(reported);
  std::ranges::sort(words);
  EXPECT_EQ(reported, words);
}

// Gimmick stages, opened by a saved first collection: the bot swipes lids off the barrels it
// needs and plays through the decoys to the result.
TEST_F(AutoplayTest, GimmickStagesArePlayedThroughTheirTricks) {
  struct Row {
    const char* stage;
    const char* cleared;  // the first collection's clear list that opens it
    const char* trick;    // what the bot had to do about it
  };
  const Row rows[] = {{"1-11", "1,1,1,1,1,1,1,1,1,1,0,0,0,0,0", "lids_dragged"},
                      {"1-12", "1,1,1,1,1,1,1,1,1,1,1,0,0,0,0", "decoys_pressed"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stage);
    fs::remove_all(dir / "data");
    {
      auto store = engine::SettingsStore::Open(engine::SettingsFileIn(dir / "data"));
      ASSERT_NE(store, nullptr);
      store->SetString("STAGE1N", row.cleared);
    }
    std::vector<Json> lines;
    ASSERT_EQ(Run(std::string("--autoplay --stage ") + row.stage + " --seed 1 --no-draw", lines), 0) << Stderr();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["cleared"], true) << lines[0].dump();
    ASSERT_TRUE(lines[0].contains("gimmicks")) << "no trick was met: " << lines[0].dump();
    EXPECT_GE(lines[0]["gimmicks"][row.trick].get<int>(), 1) << lines[0].dump();
  }
}

// Relaxed mode only lets guests wait longer: a bot that never lets one wait plays the same
// stage, earns the same stars and money, in the same frames.
TEST_F(AutoplayTest, RelaxedModeChangesNothingButPatience) {
  std::vector<Json> normal;
  ASSERT_EQ(Run("--autoplay --stage 1-1 --stage 1-2 --seed 3", normal), 0) << Stderr();
  fs::remove_all(dir / "data");
  fs::create_directories(dir / "data");
  {
    auto store = engine::SettingsStore::Open(engine::SettingsFileIn(dir / "data"));
    store->SetInt("RELAXED", 1);
  }
  std::vector<Json> relaxed;
  ASSERT_EQ(Run("--autoplay --stage 1-1 --stage 1-2 --seed 3", relaxed), 0) << Stderr();
  ASSERT_EQ(normal.size(), 2u);
  EXPECT_EQ(relaxed, normal);
}

// The options outlive the run: both volumes, both mutes and Relaxed, set through the map's
// options panel, are there again after a restart, in the store and on the panel.
TEST_F(AutoplayTest, OptionsSetThroughTheConsoleAreBackAfterARestart) {
  const std::string map =
      "frames 30\ntap TitleCanvas/StartButton\nframes 240\n"
      "tap Option Canvas/OptionMenu/OptionButton\nframes 5\n";
  const std::string panel = "Option Canvas/OptionMenu/OptionBackground/";
  std::vector<Json> first;
  ASSERT_EQ(Run("--console --no-draw", first,
                map + "touch 375 325\nframes 2\ntouch 315 445\nframes 2\n" + "tap " + panel + "MuteButton\n" + "tap " +
                    panel + "EffectMuteButton\n" + "tap " + panel + "RelaxedButton\nquit\n"),
            0)
      << Stderr();
  std::vector<Json> again;
  ASSERT_EQ(Run("--console --no-draw", again,
                map + "get " + panel + "MuteButton/Checkmark\nget " + panel + "EffectMuteButton/Checkmark\nget " +
                    panel + "RelaxedButton/Checkmark\nsetting MUSICVOLUME\nsetting EFFECTVOLUME\nquit\n"),
            0)
      << Stderr();
  ASSERT_EQ(again.size(), 11u);
  for (std::size_t i = 5; i < 8; ++i) EXPECT_EQ(again[i]["active"], true) << again[i].dump();
  EXPECT_NEAR(again[8]["int"].get<int>(), 60, 3) << "the music bar was set near 0.6";
  EXPECT_NEAR(again[9]["int"].get<int>(), 25, 3) << "the effects bar was set near 0.25";
}

}  // namespace

// A player's path through the console: the map pages both ways with its arrows hidden at the
// ends; the garage refuses a truck the wallet cannot pay and sells it once it can; the chosen
// truck stands on the map when the menu closes; a paused stage's clock stands still; leaving a
// stage pays nothing and leaves it not cleared; leaving an advertising stage's result shows the
// ad card, which goes by itself.
TEST_F(AutoplayTest, APlayersPathThroughMapGaragePauseLeaveAndAd) {
  defaultSeed = "28";  // the first stage pays less than a truck costs, and 1-4 shows the ad card
  auto console = [&](const std::string& script) {
    std::vector<Json> out;
    EXPECT_EQ(Run("--console --no-draw", out, script + "quit\n"), 0) << Stderr();
    return out;
  };
  const std::string map = "frames 30\ntap TitleCanvas/StartButton\nframes 240\n";
  const std::string garage =
      "tap Option Canvas/TruckMenu/TruckButton\nframes 10\n"
      "tap Option Canvas/TruckMenu/TruckBackground/Right\nframes 60\n";
  const std::string buy = "tap Option Canvas/TruckMenu/TruckBackground/Buy\nframes 5\n";

  const auto paging = console(map +
                              "get StageCanvas/Left\n"
                              "tap StageCanvas/Right\nframes 90\ntap StageCanvas/Right\nframes 90\n"
                              "get StageCanvas/Right\nget StageCanvas/Left\n"
                              "tap StageCanvas/Left\nframes 90\ntap StageCanvas/Left\nframes 90\n"
                              "get StageCanvas/Left\n");
  ASSERT_EQ(paging.size(), 16u);
  EXPECT_EQ(paging[3]["active"], false) << "no left arrow on the first page";
  EXPECT_EQ(paging[8]["active"], false) << "no right arrow on the last page";
  EXPECT_EQ(paging[9]["active"], true);
  EXPECT_EQ(paging[14]["active"], false) << "back on the first page";

  std::vector<Json> played;
  ASSERT_EQ(Run("--autoplay --stage 1-1 --no-draw", played), 0) << Stderr();
  const int poorWallet = played.at(0)["wallet"].get<int>();
  ASSERT_LT(poorWallet, 10000);
  const auto poor = console(map + garage + "get Option Canvas/TruckMenu/TruckBackground/Money/TruckMoney\n" + buy +
                            "setting TRUCKTYPE\nsetting PLAYERMONEY\n");
  ASSERT_EQ(poor.size(), 13u);
  EXPECT_EQ(poor[7]["text"], "10,000");
  EXPECT_EQ(poor[10]["string"], "1,0,0,0,0") << "nothing bought";
  EXPECT_EQ(poor[11]["int"], poorWallet);

  played.clear();
  ASSERT_EQ(Run("--autoplay --stage 1-2 --stage 1-3 --no-draw", played), 0) << Stderr();
  const int wallet = played.at(1)["wallet"].get<int>();
  const auto rich = console(map + garage + buy +
                            "tap Option Canvas/TruckMenu/TruckBackground/Select\nframes 5\n"
                            "tap Option Canvas/TruckMenu/TruckBackground/CloseButton\nframes 5\n"
                            "setting TRUCKTYPE\nsetting PLAYERMONEY\nsetting NOWTRUCKTYPE\n"
                            "get PlayerTruck/Truck_1\nget PlayerTruck/Truck_0\n");
  ASSERT_EQ(rich.size(), 19u);
  EXPECT_EQ(rich[13]["string"], "1,1,0,0,0");
  EXPECT_EQ(rich[14]["int"], wallet - 10000);
  EXPECT_EQ(rich[15]["int"], 1);
  EXPECT_EQ(rich[16]["active"], true) << "the chosen truck is on the map";
  EXPECT_EQ(rich[17]["active"], false);

  // Stage 1-4: pause and continue, then leave through the pause menu.
  const std::string start = map +
                            "tap StageCanvas/Scroll View/List/StageMap_0/Normal/StageN4/ButtonClear\nframes 60\n"
                            "tap Option Canvas/StageOption/Normal/Panel_4/OpenButton\nframes 400\n";
  const std::string clock = "get UI Canvas/AllTime/Text\n";
  const auto left = console(start + clock + "tap Option Canvas/OptionMenu/PauseButton\nframes 120\n" + clock +
                            "tap Option Canvas/OptionMenu/Option/ContinueButton\nframes 120\n" + clock +
                            "tap Option Canvas/OptionMenu/PauseButton\nframes 5\n"
                            "tap Option Canvas/OptionMenu/Option/GetOutButton\nframes 300\n"
                            "scene\nsetting STAGE1N\nsetting PLAYERMONEY\n");
  ASSERT_EQ(left.size(), 22u);
  EXPECT_EQ(left[7]["text"], left[10]["text"]) << "the clock stands still while paused";
  EXPECT_NE(left[10]["text"], left[13]["text"]) << "and runs again after continue";
  EXPECT_EQ(left[18]["scene"], "StageMapScene");
  EXPECT_EQ(left[19]["string"], "1,1,1,0,0,0,0,0,0,0,0,0,0,0,0") << "a stage left is not cleared";
  EXPECT_EQ(left[20]["int"], wallet - 10000) << "and pays nothing";

  // Stage 1-4 again, played out by the clock: its result leads to the ad card.
  const auto ad = console(start +
                          "frames 8000\nget Option Canvas/Background\n"
                          "tap Option Canvas/Background/ContinueButton\nframes 10\nfind VideoAd\n"
                          "frames 300\nfind VideoAd\nscene\n");
  ASSERT_EQ(ad.size(), 16u);
  EXPECT_EQ(ad[8]["active"], true) << "the result panel is up";
  EXPECT_EQ(ad[11]["paths"].size(), 1u) << "the ad card shows over the fade";
  EXPECT_TRUE(ad[13]["paths"].empty()) << "and goes by itself";
  EXPECT_EQ(ad[14]["scene"], "StageMapScene");
}
