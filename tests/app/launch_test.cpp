// How the program starts and ends, through the real binary with a home and a temporary folder
// of the test's own: every launch deals a new game that its seed deals again, a headless run or
// the bot never touches the player's folder, a windowed game finds that folder by the XDG rule,
// and SIGINT or SIGTERM ends any run cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/settings/settings_store.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every path under `dir`, for a message when there should be none.
std::string Listing(const fs::path& dir) {
  std::string out;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) out += entry.path().string() + "\n";
  return out;
}

// An environment variable for the program: a value, or removed when nullopt.
using Setting = std::pair<std::string, std::optional<std::string>>;

// The program started in the background, in the test's folder, with SIGINT and SIGTERM as a
// shell gives a foreground command; its standard input is a pipe the test holds, its output and
// errors go to files.
class Launch {
 public:
  Launch(const fs::path& dir, const std::string& args, const std::vector<Setting>& env) : dir_(dir) {
    std::vector<std::string> words{BUNSTACK_BINARY};
    std::istringstream in(args);
    for (std::string word; in >> word;) words.push_back(word);
    std::vector<std::string> vars;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string var = *e;
      bool replaced = false;
      for (const auto& [name, value] : env) replaced = replaced || var.rfind(name + "=", 0) == 0;
      if (!replaced) vars.push_back(var);
    }
    for (const auto& [name, value] : env)
      if (value) vars.push_back(name + "=" + *value);

    // Gone before the start, so nothing of an earlier run is read as this one's.
    fs::remove(dir / "stdout.txt");
    fs::remove(dir / "stderr.txt");
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      std::vector<char*> argv, envp;
      for (std::string& w : words) argv.push_back(w.data());
      for (std::string& v : vars) envp.push_back(v.data());
      argv.push_back(nullptr);
      envp.push_back(nullptr);
      ::dup2(fds[0], STDIN_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      const int out = ::open((dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, STDOUT_FILENO);
      ::dup2(err, STDERR_FILENO);
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGTERM, SIG_DFL);
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(fds[0]);
    input_ = fds[1];
  }
  ~Launch() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    CloseInput();
  }
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  void Send(const std::string& text) const { (void)!::write(input_, text.data(), text.size()); }
  void CloseInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }
  void Signal(int signal) const { ::kill(pid_, signal); }
  // The exit status once the program ended, or nullopt when it still runs after `limit`.
  std::optional<int> WaitFor(Clock::duration limit) {
    for (const auto until = Clock::now() + limit; !status_ && Clock::now() < until;) {
      int raw = 0;
      if (::waitpid(pid_, &raw, WNOHANG) == pid_)
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
  }
  // True once `file` (stdout.txt or stderr.txt) holds `text`, within `limit`.
  [[nodiscard]] bool Shows(const std::string& file, const std::string& text, Clock::duration limit) const {
    for (const auto until = Clock::now() + limit; Clock::now() < until;) {
      if (ReadText(dir_ / file).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  [[nodiscard]] std::string Out() const { return ReadText(dir_ / "stdout.txt"); }
  [[nodiscard]] std::string Err() const { return ReadText(dir_ / "stderr.txt"); }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
  int input_ = -1;
  std::optional<int> status_;
};

constexpr auto kRunLimit = std::chrono::seconds(120);

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bunstack-launch-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(home());
    fs::create_directories(temp());
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path home() const { return dir / "home"; }
  fs::path temp() const { return dir / "tmp"; }
  // A player with an empty home and no XDG_DATA_HOME, and a temporary folder of the test's own.
  std::vector<Setting> Player() const {
    return {{"HOME", home().string()},
            {"TMPDIR", temp().string()},
            {"XDG_DATA_HOME", std::nullopt},
            {"SDL_VIDEODRIVER", "dummy"},
            {"SDL_AUDIODRIVER", "dummy"}};
  }

  // Runs the program to its end with `input` on standard input; returns its exit status.
  int Run(const std::string& args, const std::string& input = "", std::vector<Setting> env = {}) {
    if (env.empty()) env = Player();
    Launch run(dir, args, env);
    run.Send(input);
    run.CloseInput();
    const std::optional<int> status = run.WaitFor(kRunLimit);
    out = run.Out();
    err = run.Err();
    return status.value_or(-1);
  }

  // The seed a run logged.
  std::string LoggedSeed() const {
    const std::string mark = "[info] Seed ";
    const std::size_t at = err.find(mark);
    if (at == std::string::npos) return "";
    const std::size_t from = at + mark.size();
    return err.substr(from, err.find(' ', from) - from);
  }

  fs::path dir;
  std::string out, err;
};

// The first guest's order in stage 1-1: the toppings under the order's burger, bottom first.
const std::string kFirstOrder =
    "frames 30\ntap TitleCanvas/StartButton\nframes 240\n"
    "tap StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/ButtonClear\nframes 60\n"
    "tap Option Canvas/StageOption/Normal/Panel_1/OpenButton\nframes 300\n"
    "get HamburgerManager/Burger\nquit\n";

Json FirstOrder(const std::string& answers) {
  const std::vector<std::string> lines = Lines(answers);
  if (lines.size() != 9) return "no order in: " + answers;
  return Json::parse(lines[7])["children"];
}

TEST_F(LaunchTest, EveryLaunchDealsANewGameThatItsSeedDealsAgain) {
  // The bot's stage lines carry the seed; the seed of one deals it again byte for byte.
  const std::string bot = "--headless --no-draw --autoplay --stage 1-1";
  ASSERT_EQ(Run(bot), 0) << err;
  const std::string first = out;
  // The seed's info line shows on standard error when asked for.
  ASSERT_EQ(Run(bot + " --verbose"), 0) << err;
  const Json a = Json::parse(first), b = Json::parse(out);
  ASSERT_TRUE(a.contains("seed")) << first;
  EXPECT_NE(a["seed"], b["seed"]) << "two launches, one game";
  EXPECT_EQ(LoggedSeed(), b["seed"].dump()) << "and the log names it: " << err;
  ASSERT_EQ(Run(bot + " --seed " + a["seed"].dump()), 0) << err;
  EXPECT_EQ(out, first);

  // The guests differ from launch to launch: of three first orders, not all alike (two alike by
  // chance is likely enough to happen now and then; three is not).
  std::set<std::string> seeds;
  std::set<Json> orders;
  Json firstOrder;
  std::string firstSeed;
  for (int launch = 0; launch < 3; ++launch) {
    ASSERT_EQ(Run("--headless --no-draw --console --verbose", kFirstOrder), 0) << err;
    const Json order = FirstOrder(out);
    ASSERT_TRUE(order.is_array()) << order;
    if (launch == 0) firstOrder = order, firstSeed = LoggedSeed();
    seeds.insert(LoggedSeed());
    orders.insert(order);
  }
  EXPECT_EQ(seeds.size(), 3u);
  EXPECT_GT(orders.size(), 1u) << "three launches dealt the same first order " << firstOrder;
  ASSERT_FALSE(firstSeed.empty()) << err;
  ASSERT_EQ(Run("--headless --no-draw --console --seed " + firstSeed, kFirstOrder), 0) << err;
  EXPECT_EQ(FirstOrder(out), firstOrder);
}

// Without --data-dir a headless run or the bot keeps its progress in a fresh folder it removes
// at exit, and says so in one line: the player's home and the temporary folder are as before.
TEST_F(LaunchTest, TestRunsLeaveThePlayersFolderAlone) {
  struct Row {
    std::string args;
    std::string input;
  };
  const Row rows[] = {
      {"--headless --autoplay --stage 1-1", ""},
      {"--headless --frames 30 --screenshot " + (dir / "shot.png").string(), ""},
      {"--headless --console", "frames 5\nsetting PLAYERMONEY\nquit\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args);
    ASSERT_EQ(Run(row.args, row.input), 0) << err;
    EXPECT_TRUE(fs::is_empty(home())) << Listing(home());
    EXPECT_TRUE(fs::is_empty(temp())) << "left behind: " << Listing(temp());
    std::size_t said = 0;
    for (const std::string& line : Lines(err))
      if (line.find("keeps its progress in " + (temp() / "bunstack-run.").string()) != std::string::npos &&
          line.find("removed at exit") != std::string::npos)
        ++said;
    EXPECT_EQ(said, 1u) << err;
  }
}

// A windowed game keeps the player's progress where the XDG rule says, created on first start:
// an empty or relative XDG_DATA_HOME counts as unset.
TEST_F(LaunchTest, AWindowedGameKeepsItsProgressInThePlayersDataHome) {
  const fs::path usual = home() / ".local" / "share" / "Bunstack" / "bunstack";
  struct Row {
    std::optional<std::string> xdgDataHome;
    fs::path folder;
  };
  const Row rows[] = {
      {std::nullopt, usual},
      {"", usual},
      {"relative/share", usual},
      {(dir / "xdg").string(), dir / "xdg" / "Bunstack" / "bunstack"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.xdgDataHome.value_or("(unset)"));
    fs::remove_all(home());
    fs::remove_all(dir / "xdg");
    fs::create_directories(home());
    std::vector<Setting> env = Player();
    env.emplace_back("XDG_DATA_HOME", row.xdgDataHome);
    ASSERT_EQ(Run("--frames 3", "", env), 0) << err;
    EXPECT_TRUE(fs::exists(row.folder / "settings.db")) << Listing(dir);
    EXPECT_EQ(err.find("removed at exit"), std::string::npos) << err;
  }
}

// SIGINT and SIGTERM end a run at once and cleanly, with the status a shell gives a command it
// interrupted: the progress saved so far stays, and a run's own data folder is removed.
TEST_F(LaunchTest, AStopSignalEndsAnyRunAtOnce) {
  const fs::path data = dir / "data";
  struct Row {
    const char* what;
    std::string args;
    int signal;
    std::string file, shows;  // what the run shows once it is under way
  };
  const Row rows[] = {
      {"a long headless run", "--headless --frames 2000000 --verbose", SIGTERM, "stderr.txt", "[info]"},
      {"Ctrl-C", "--headless --no-draw --frames 2000000 --verbose", SIGINT, "stderr.txt", "[info]"},
      {"a console waiting for its next line", "--headless --console --seed 1", SIGTERM, "stdout.txt", "\"frame\""},
      {"the bot between two stages",
       "--headless --no-draw --seed 1 --data-dir " + data.string() +
           " --autoplay --stage 1-1 --stage 1-1 --stage 1-1 --stage 1-1 --stage 1-1 --stage 1-1",
       SIGTERM, "stdout.txt", "\"frames\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(data);
    Launch run(dir, row.args, Player());
    run.Send("frames 1\n");
    ASSERT_TRUE(run.Shows(row.file, row.shows, kRunLimit)) << run.Err();
    const auto sent = Clock::now();
    run.Signal(row.signal);
    // A run that ignores the signal goes on for minutes; a second is what it may take.
    const std::optional<int> status = run.WaitFor(std::chrono::seconds(5));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
    ASSERT_TRUE(status.has_value()) << "still running " << took.count() << " ms after the signal";
    std::cout << "[          ] " << row.what << ": ended " << took.count() << " ms after the signal\n";
    EXPECT_EQ(*status, 128 + row.signal) << run.Err();
    EXPECT_NE(run.Err().find(row.signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"), std::string::npos)
        << run.Err();
    EXPECT_TRUE(fs::is_empty(temp())) << "left behind: " << Listing(temp());
    if (fs::exists(data)) {
      // Every stage the bot reported is saved.
      const auto store = engine::SettingsStore::Open(engine::SettingsFileIn(data));
      ASSERT_NE(store, nullptr);
      EXPECT_EQ(store->GetString("STAGE1N", "").rfind("1,", 0), 0u) << store->GetString("STAGE1N", "");
    }
  }
}

}  // namespace
