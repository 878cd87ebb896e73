// The statistics and the daily stage through the real program: the bot plays, --stats reads
// back what the settlement saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/test_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Runs the real binary through a shell and checks what it prints as JSON, one object per line.
// Each test gets its own temporary folder, and every run keeps its progress in a subfolder of it,
// so later runs see what earlier ones saved there, while another subfolder starts from nothing.
// Run returns the output and leaves the exit status in a shared field, and Lines parses the text.
// A test has to look at the status before its next run replaces it.
class RecordsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test_support::TestTempDir("bunstack-records-");
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Standard output of the program run with `args` on this test's data folder; standard error
  // is dropped.
  std::string Run(const std::string& args, const std::string& data = "data") {
    const std::string command = std::string(BUNSTACK_BINARY) + " " + args + " --data-dir " + (dir / data).string() +
                                " 2>" + (dir / "stderr.txt").string();
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // Waits for the program to end, so its saved data can be read by the next run. The value is
    // the raw wait status, which is why the tests unpack it with WEXITSTATUS.
    status = ::pclose(pipe);
    return out;
  }
  // Empty output gives an empty vector, so callers check the size before indexing. A line that is
  // not JSON makes parse throw, which fails the test.
  static std::vector<Json> Lines(const std::string& out) {
    std::vector<Json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
    return lines;
  }

  fs::path dir;
  // Stays -1 until a run has been waited for.
  int status = -1;
};

TEST_F(RecordsProgram, StatisticsAddUpToTheStagesTheBotPlayed) {
  const std::vector<Json> stages =
      Lines(Run("--headless --no-draw --autoplay --stage 1-1 --stage 1-2 --stage 1-3 --bot-mistakes 0.2 --seed 4"));
  ASSERT_EQ(stages.size(), 3u);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::vector<Json> stats = Lines(Run("--stats"));
  ASSERT_EQ(stats.size(), 1u);
  const Json& s = stats[0];
  // The bot and --stats name the judgments alike, by the player's words.
  const std::vector<std::pair<const char*, const char*>> words = {
      {"perfect", "perfect"}, {"great", "great"}, {"nice", "nice"}, {"ok", "ok"}, {"wrong", "wrong"}};
  int served = 0, cleared = 0, lost = 0;
  std::vector<int> judged(words.size(), 0);
  for (const Json& line : stages) {
    served += line["guests_served"].get<int>();
    cleared += line["cleared"].get<bool>() ? 1 : 0;
    lost += line["guests_timed_out"].get<int>();
    // judged[i] belongs to words[i]; the comparison below relies on the same order.
    for (std::size_t i = 0; i < words.size(); ++i) judged[i] += line["judgments"][words[i].first].get<int>();
  }
  // Without this, a bot that served nobody would let sums of zero match empty statistics.
  EXPECT_GT(served, 0);
  EXPECT_EQ(s["burgers_served"], served);
  for (std::size_t i = 0; i < words.size(); ++i)
    EXPECT_EQ(s["judgments"][words[i].second], judged[i]) << words[i].second;
  EXPECT_EQ(s["stages_cleared"], cleared);
  EXPECT_EQ(s["guests_lost"], lost);
  // The wallet carries over from stage to stage, so only the last line counts. A fresh folder
  // starts with 100: a final wallet of 340 would mean 240 earned.
  EXPECT_EQ(s["money_earned"], stages.back()["wallet"].get<int>() - 100);
  EXPECT_GT(s["play_seconds"].get<int>(), 0);
  EXPECT_TRUE(std::find(s["achievements"].begin(), s["achievements"].end(), "first_clear") != s["achievements"].end());
}

TEST_F(RecordsProgram, AnEmptyDataFolderHasZeroStatistics) {
  const std::vector<Json> stats = Lines(Run("--stats"));
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const char* key :
       {"burgers_served", "stages_cleared", "fevers", "money_earned", "play_seconds", "best_score", "daily_streak"})
    EXPECT_EQ(stats[0][key], 0) << key;
  EXPECT_TRUE(stats[0]["achievements"].empty());
}

TEST_F(RecordsProgram, TheDailyStageIsTheSameForTheSameDate) {
  // Stage 1-1 is played first to unlock the daily stage, so the daily result is the last of the
  // two lines.
  auto daily = [&](const std::string& date, const std::string& seed, const std::string& data) {
    const std::vector<Json> lines = Lines(
        Run("--headless --no-draw --autoplay --stage 1-1 --stage daily --date " + date + " --seed " + seed, data));
    EXPECT_EQ(lines.size(), 2u);
    Json line = lines.empty() ? Json() : lines.back();
    // The seed is the run's own, the wallet carries the first stage's pay, and the frame count
    // may differ by one, from where the physics step stands against the frames when the stage
    // starts.
    line.erase("seed");
    line.erase("wallet");
    line.erase("frames");
    return line;
  };
  const Json first = daily("2027-01-04", "3", "a");
  ASSERT_TRUE(first.contains("daily_line")) << first.dump();
  EXPECT_EQ(first["daily_line"].get<std::string>().rfind("Bunstack daily 2027-01-04: ", 0), 0u);
  // Another seed and another folder, but the same date. The next check keeps the first seed and
  // changes only the date.
  EXPECT_EQ(daily("2027-01-04", "11", "b"), first);
  EXPECT_NE(daily("2027-01-05", "3", "c"), first);
  // Before 1-1 is cleared the daily stage is locked.
  EXPECT_EQ(Lines(Run("--headless --no-draw --autoplay --stage daily", "d")).at(0)["locked"], true);
}

TEST_F(RecordsProgram, TheStreakCountsDaysPlayedInARow) {
  // All the runs here share one folder, so 1-1 needs clearing only once and the streak grows 1, 2,
  // 3 over the consecutive dates.
  Run("--headless --no-draw --autoplay --stage 1-1 --stage daily --date 2027-01-04");
  Run("--headless --no-draw --autoplay --stage daily --date 2027-01-05");
  const std::vector<Json> third = Lines(Run("--headless --no-draw --autoplay --stage daily --date 2027-01-06"));
  ASSERT_EQ(third.size(), 1u);
  EXPECT_NE(third[0]["daily_line"].get<std::string>().find("(streak 3)"), std::string::npos);
  EXPECT_EQ(Lines(Run("--stats")).at(0)["daily_streak"], 3);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
