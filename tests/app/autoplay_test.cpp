// The autoplay bot through the real binary on a fresh data folder: it plays from the title with
// a player's taps, reports each stage in one JSON line, and what it reports is what was saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/settings/data_dir.h"
#include "engine/settings/settings_store.h"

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
    const std::string command = std::string(BUNSTACK_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                                " " + args + " < " + in.string() + " 2>" + (dir / "stderr.txt").string();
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
  ASSERT_EQ(Run("--autoplay --stage 1-2", lines), 0) << Stderr();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (Json{{"stage", "1-2"}, {"locked", true}}));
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
    // A clear pays the stars times the stage's takings and fever bonus into the wallet.
    wallet += s["stars"].get<int>() * (s["stage_money"].get<int>() + s["fever_bonus"].get<int>());
    EXPECT_EQ(s["wallet"], wallet);
    stars += s["stars"].get<int>();
  }

  std::vector<Json> saved;
  ASSERT_EQ(Run("--console", saved,
                "setting STAGE1N\nsetting STAGE1SC\nsetting PLAYERMONEY\nsetting STARALLCOUNT\nquit\n"),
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
// few stages hold at least one time-out. (Seed 3: four plays of the first stage show all.)
TEST_F(AutoplayTest, MistakesBringEveryJudgmentAndATimeOut) {
  std::vector<Json> lines;
  const std::string fourFirstStages = "--autoplay --stage 1-1 --stage 1-1 --stage 1-1 --stage 1-1";
  ASSERT_EQ(Run(fourFirstStages + " --bot-mistakes 0.3 --seed 3 --no-draw", lines), 0) << Stderr();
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

}  // namespace
