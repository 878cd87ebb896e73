// The saved progress as a player meets it through the real program: one running game per data
// folder, plain sentences for a data folder that cannot be used, a damaged file told of on the
// title, and a game whose own scene files are missing stopping with a message.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What a folder holds: each file's size and change time, to tell whether anything touched it.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const fs::path& dir) {
  std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
  for (const auto& entry : fs::directory_iterator(dir))
    out[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
  return out;
}

int ExitStatus(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

class SavedProgressProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bunstack-saves-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = dir / "data";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs `command` through the shell with standard error kept; returns the exit status.
  int Shell(const std::string& command) {
    return ExitStatus(std::system((command + " 2>" + (dir / "stderr.txt").string()).c_str()));
  }
  std::string Game(const std::string& args) const { return std::string(BUNSTACK_BINARY) + " " + args; }
  std::string Stderr() const { return ReadText(dir / "stderr.txt"); }

  // The console's answers to `commands`, one JSON object a line.
  std::vector<Json> Console(const std::string& commands, int expectedStatus = 0) {
    std::ofstream(dir / "commands.txt") << commands;
    const int status = Shell(Game("--headless --console --data-dir " + data.string()) + " < " +
                             (dir / "commands.txt").string() + " > " + (dir / "answers.txt").string());
    EXPECT_EQ(status, expectedStatus) << Stderr();
    std::vector<Json> answers;
    std::istringstream lines(ReadText(dir / "answers.txt"));
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    return answers;
  }

  // Whether `unshare -m` may give a command a private mount table (needs root).
  static bool CanMount() {
    static const bool can = ExitStatus(std::system("unshare -m sh -c 'mount -t tmpfs tmpfs /mnt' 2>/dev/null")) == 0;
    return can;
  }

  fs::path dir;
  fs::path data;
};

// True once another process holds the folder's lock.
bool LockIsHeld(const fs::path& dataDir) {
  const int fd = ::open((dataDir / "bunstack.lock").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return held;
}

TEST_F(SavedProgressProgramTest, ASecondCopyOnTheSameDataFolderStopsBeforeTouchingIt) {
  // Copy A: a console run that waits for its next command, holding the folder.
  const std::string first = Game("--headless --console --data-dir " + data.string()) + " > " +
                            (dir / "a-out.txt").string() + " 2> " + (dir / "a-err.txt").string();
  FILE* a = ::popen(first.c_str(), "w");
  ASSERT_NE(a, nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!LockIsHeld(data) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(LockIsHeld(data)) << ReadText(dir / "a-err.txt");
  std::fputs("frames 5\n", a);
  std::fflush(a);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto before = Snapshot(data);

  // Copy B: refused, with the folder untouched.
  EXPECT_EQ(Shell(Game("--headless --frames 30 --data-dir " + data.string())), 1);
  EXPECT_NE(Stderr().find("Bunstack is already running with the data folder " + data.string()), std::string::npos)
      << Stderr();
  EXPECT_EQ(Snapshot(data), before);

  std::fputs("setting PLAYERMONEY\nquit\n", a);
  EXPECT_EQ(ExitStatus(::pclose(a)), 0) << ReadText(dir / "a-err.txt");
  EXPECT_NE(ReadText(dir / "a-out.txt").find("\"key\":\"PLAYERMONEY\""), std::string::npos);

  // Once A has gone the folder is free again, even though its lock file stays.
  EXPECT_EQ(Shell(Game("--headless --frames 5 --data-dir " + data.string())), 0) << Stderr();
}

// Each unusable data folder gets a sentence that names it and says what to do, and the game
// ends with status 1.
TEST_F(SavedProgressProgramTest, AnUnusableDataFolderIsExplainedInAPlainSentence) {
  std::ofstream(data) << "not a folder";
  EXPECT_EQ(Shell(Game("--headless --frames 5 --data-dir " + data.string())), 1);
  EXPECT_NE(Stderr().find("The data folder " + data.string() + " cannot be made: " + data.string() +
                          " is a file, not a folder. Move or rename that file"),
            std::string::npos)
      << Stderr();
  EXPECT_NE(Stderr().find("start the game again"), std::string::npos) << Stderr();
  fs::remove(data);

  if (!CanMount())
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root): the read-only and full-disk cases are skipped";
  fs::create_directories(data);
  // A healthy save file, as a first run leaves it.
  const fs::path seed = dir / "seed";
  ASSERT_EQ(Shell(Game("--headless --frames 5 --data-dir " + seed.string())), 0) << Stderr();
  const std::string readOnlyFile = "cp " + (seed / "settings.db").string() +
                                   " $D/settings.db && mount --bind $D/settings.db $D/settings.db && "
                                   "mount -o remount,bind,ro $D/settings.db";
  const struct {
    const char* name;
    const char* mount;    // options of the tmpfs mounted on the data folder
    std::string prepare;  // run inside it before the game starts
    std::string sentence;
  } cases[] = {
      {"read-only save file in a writable folder", "size=256k", readOnlyFile,
       "The save file " + (data / "settings.db").string() +
           " is read-only, so Bunstack cannot keep your progress in it. Make it writable"},
      {"read-only", "ro,size=64k", "true",
       "The data folder " + data.string() +
           " is read-only, so Bunstack cannot keep your progress there. Make it writable"},
      {"full disk", "size=64k", "cat /dev/zero > $D/filler 2>/dev/null; true",
       "The disk that holds the data folder " + data.string() +
           " is full, so Bunstack cannot keep your progress there. "
           "Free some space on it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string inside = std::string("D=") + data.string() + "; mount -t tmpfs -o " + c.mount + " tmpfs $D && " +
                               c.prepare + " && exec " + Game("--headless --frames 5 --data-dir $D");
    EXPECT_EQ(Shell("unshare -m sh -c '" + inside + "'"), 1);
    EXPECT_NE(Stderr().find(c.sentence), std::string::npos) << Stderr();
    EXPECT_EQ(Stderr().find("disk I/O error"), std::string::npos) << "no library words in the sentence: " << Stderr();
  }
}

// The title says once that a damaged file was kept aside, with the kept file's name; the map
// and the next start say nothing of it.
TEST_F(SavedProgressProgramTest, TheTitleTellsOfAKeptDamagedFileOnce) {
  fs::create_directories(data);
  std::ofstream(data / "settings.db") << "PLAYERMONEY=5200\n";
  const std::string notice = "get DamagedFileNotice/Strip/Text\n";
  const auto first =
      Console("frames 2\n" + notice + "tap TitleCanvas/StartButton\nframes 240\nscene\n" + notice + "quit\n");
  ASSERT_EQ(first.size(), 7u);
  std::string kept;
  for (const auto& entry : fs::directory_iterator(data)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("settings.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      kept = name;
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(first[1]["active"], true);
  EXPECT_NE(first[1]["text"].get<std::string>().find("The damaged file is kept as " + kept), std::string::npos)
      << first[1].dump();
  EXPECT_EQ(first[4]["scene"], "StageMapScene");
  EXPECT_TRUE(first[5].contains("error")) << "gone with the title: " << first[5].dump();

  const auto second = Console("frames 2\n" + notice + "quit\n");
  ASSERT_EQ(second.size(), 3u);
  EXPECT_TRUE(second[1].contains("error")) << second[1].dump();
}

// A damaged save with ten rows, K0=0 .. K9=9000, that a recovery gets back in full: in the
// rollback journal mode with a header claiming pages the file lacks (a file cut short), or in
// WAL mode with every row still in the log and a trigger the game never makes.
void MakeDamagedSave(const fs::path& file, bool inLog) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::string sql = inLog ? "PRAGMA journal_mode=WAL;" : "";
  sql +=
      "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
      "text_value TEXT); PRAGMA user_version=1;";
  for (int i = 0; i < 10; ++i)
    sql += "INSERT INTO settings VALUES('K" + std::to_string(i) + "', 1, " + std::to_string(i * 1000) + ", NULL);";
  if (inLog) sql += "CREATE TRIGGER keep AFTER UPDATE ON settings BEGIN SELECT 1; END;";
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
  if (inLog) {
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    return;
  }
  std::string bytes = ReadText(file);
  bytes[31] = static_cast<char>(bytes[31] + 6);  // the page count, big-endian: six pages more
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every int row of a settings file, read straight from it.
std::map<std::string, int> SavedInts(const fs::path& file) {
  std::map<std::string, int> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "SELECT key, int_value FROM settings WHERE kind = 1",
        [](void* rows, int, char** values, char**) {
          (*static_cast<std::map<std::string, int>*>(rows))[values[0]] = values[1] ? std::atoi(values[1]) : -1;
          return 0;
        },
        &out, nullptr);
  }
  sqlite3_close(db);
  return out;
}

// A start that recovers a damaged save, stopped at each step that makes something durable or
// renames something in the data folder (a preloaded shim counts the calls), by a kill or by a
// power cut that loses every write not yet synced: whatever the stop leaves, the next start holds
// every row, and a run that is not stopped ends normally.
TEST_F(SavedProgressProgramTest, ARecoveryKilledAtAnyStepLosesNoRow) {
  const std::map<std::string, int> kRows = {{"K0", 0},    {"K1", 1000}, {"K2", 2000}, {"K3", 3000}, {"K4", 4000},
                                            {"K5", 5000}, {"K6", 6000}, {"K7", 7000}, {"K8", 8000}, {"K9", 9000}};
  for (const auto& [inLog, how] :
       {std::pair{false, "kill"}, std::pair{true, "kill"}, std::pair{false, "power"}, std::pair{true, "power"}}) {
    SCOPED_TRACE(std::string(inLog ? "rows in the log, " : "header cut short, ") + how);
    int kills = 0;
    for (int step = 1; step < 200; ++step) {
      SCOPED_TRACE("killed at step " + std::to_string(step));
      fs::remove_all(data);
      fs::create_directories(data);
      MakeDamagedSave(data / "settings.db", inLog);
      const int raw = std::system(("BUNSTACK_KILL_AT_STEP=" + std::to_string(step) + " BUNSTACK_KILL_AS=" + how +
                                   " BUNSTACK_KILL_UNDER=" + data.string() + " LD_PRELOAD=" + BUNSTACK_KILL_AT_STEP +
                                   " ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" " +
                                   Game("--headless --frames 5 --data-dir " + data.string()) + " 2>" +
                                   (dir / "stderr.txt").string())
                                      .c_str());
      const bool killed = (WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL) || ExitStatus(raw) == 128 + SIGKILL;
      if (!killed) {
        EXPECT_EQ(ExitStatus(raw), 0) << Stderr();
        break;
      }
      ++kills;
      // The next start, then the file as it lies.
      ASSERT_EQ(Shell(Game("--headless --frames 1 --data-dir " + data.string())), 0) << Stderr();
      ASSERT_EQ(SavedInts(data / "settings.db"), kRows);
    }
    std::printf("%s, %s: stopped at %d steps\n", inLog ? "rows in the log" : "header cut short", how, kills);
    EXPECT_GE(kills, 6) << "the recovery's own steps were reached";
  }
}

// A scene file missing from the install, or one that is not a scene: START used to do nothing;
// now the game stops with a message naming the file and exit status 1.
TEST_F(SavedProgressProgramTest, AMissingOrInvalidSceneFileStopsTheGameWithAMessage) {
  const fs::path assets = dir / "Assets";
  fs::copy(fs::path(BUNSTACK_SOURCE_ASSETS), assets, fs::copy_options::recursive);
  const fs::path scene = assets / "Scenes/StageMapScene.json";
  const struct {
    const char* name;
    const char* content;  // nullptr: no file
    std::string says;
  } cases[] = {{"missing", nullptr, "no scene file " + scene.string()},
               {"not JSON", "{\"nodes\": [", scene.string() + " is not valid JSON"},
               {"not a scene", "{\"nodes\": 3}", "StageMapScene"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(scene);
    if (c.content) std::ofstream(scene) << c.content;
    fs::remove_all(data);
    std::ofstream(dir / "commands.txt") << "tap TitleCanvas/StartButton\nframes 240\nquit\n";
    const int status =
        Shell("BUNSTACK_DATA=" + assets.string() + " " + Game("--headless --console --data-dir " + data.string()) +
              " < " + (dir / "commands.txt").string() + " > " + (dir / "answers.txt").string());
    EXPECT_EQ(status, 1);
    EXPECT_NE(Stderr().find("bunstack: Bunstack cannot go on: "), std::string::npos) << Stderr();
    EXPECT_NE(Stderr().find(c.says), std::string::npos) << Stderr();
    EXPECT_NE(Stderr().find("reinstalling it mends them"), std::string::npos) << Stderr();
    EXPECT_NE(ReadText(dir / "answers.txt").find("\"running\":false"), std::string::npos);
  }
}

}  // namespace

namespace {

// In a window the same sentence also waits in a message box until the player closes it. Runs
// under a virtual X display (xvfb-run); the box sits in the middle of the screen, so the pointer
// goes there and Return presses its button.
TEST_F(SavedProgressProgramTest, AWindowedStartShowsTheMessageInABoxUntilItIsClosed) {
  if (ExitStatus(std::system("command -v xvfb-run >/dev/null && command -v xdotool >/dev/null")) != 0)
    GTEST_SKIP() << "needs xvfb-run and xdotool (apt-get install xvfb xdotool)";
  std::ofstream(data) << "not a folder";
  const fs::path script = dir / "box.sh";
  std::ofstream(script) << "env -u SDL_VIDEODRIVER " << Game("--data-dir " + data.string()) << " 2>/dev/null &\n"
                        << "pid=$!\n"
                           "sleep 2\n"
                           "kill -0 $pid 2>/dev/null && echo waiting\n"
                           "xdotool mousemove 400 300 && sleep 0.3 && xdotool key Return\n"
                           "for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done\n"
                           "kill -0 $pid 2>/dev/null && { echo 'still open'; kill $pid; }\n"
                           "wait $pid; echo \"status $?\"\n";
  const int status =
      Shell("xvfb-run -a -s '-screen 0 800x600x24' sh " + script.string() + " > " + (dir / "box.txt").string());
  ASSERT_EQ(status, 0) << Stderr();
  const std::string report = ReadText(dir / "box.txt");
  EXPECT_NE(report.find("waiting"), std::string::npos) << "the game waits on its box: " << report;
  EXPECT_NE(report.find("status 1"), std::string::npos) << report;
}

}  // namespace
