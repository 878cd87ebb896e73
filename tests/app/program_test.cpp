// The program as a player or a script runs it: flags, exit statuses, screenshots and the
// automation console, each through the real binary on a fresh data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Result {
  int status = -1;
  std::string out;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bunstack-app-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program with `args`, feeding `input` on standard input; standard error is kept for
  // Stderr().
  Result Run(const std::string& args, const std::string& input = "") { return RunAs(BUNSTACK_BINARY, args, input); }
  // The same with another command in front of the arguments ("VAR=value path/to/bunstack").
  Result RunAs(const std::string& program, const std::string& args, const std::string& input = "") {
    const fs::path in = dir / "stdin.txt";
    std::ofstream(in) << input;
    const std::string command = program + " " + args + " < " + in.string() + " 2>" + (dir / "stderr.txt").string();
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
  }
  std::string Stderr() const {
    std::ifstream f(dir / "stderr.txt");
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  std::string Headless() const { return "--headless --data-dir " + (dir / "data").string(); }

  // A console run on a fixed seed unless `flags` give one, so what it deals is the same every time.
  std::vector<Json> Console(const std::string& commands, const std::string& flags = "") {
    const std::string seed = flags.find("--seed") == std::string::npos ? " --seed 1" : "";
    Result r = Run(Headless() + " --console" + seed + " " + flags, commands);
    EXPECT_EQ(r.status, 0) << Stderr();
    std::vector<Json> answers;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) answers.push_back(Json::parse(line));
    return answers;
  }

  fs::path dir;
};

TEST_F(ProgramTest, FlagsAndExitStatuses) {
  Result help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage:", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  Result version = Run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind(std::string("bunstack ") + BUNSTACK_VERSION + "\n", 0), 0u) << version.out;
  EXPECT_NE(version.out.find("MIT"), std::string::npos) << version.out;
  EXPECT_NE(version.out.find("Copyright (c)"), std::string::npos) << version.out;

  // A bad command line is one line saying what is wrong, then the hint, and status 2.
  const std::string hint = "Try 'bunstack --help' for more information.\n";
  const struct {
    std::string args;
    std::string says;
  } bad[] = {
      {"--bogus", "unknown option \"--bogus\""},
      {"--frames lots", "--frames: needs a whole number of frames, not \"lots\""},
      {"--frames=-1", "--frames: needs a whole number of frames, not \"-1\""},
      {"--seed=x", "--seed: needs a whole number"},
      {"--stage 9-9 --autoplay", "--stage: needs 1-1..1-15, 2-1..2-12, score or daily, not \"9-9\""},
      {"--bot-mistakes 1.5", "--bot-mistakes: needs a chance from 0 to 1"},
      {"--date 2027-02-30", "--date: needs a date as YYYY-MM-DD, not \"2027-02-30\""},
      {"--stats --console", "--stats prints the statistics and exits"},
      {"--autoplay", "--autoplay needs at least one --stage"},
      {"-- --headless", "unexpected argument \"--headless\" after \"--\""},
      {"--headless extra", "unexpected argument \"extra\""},
  };
  for (const auto& c : bad) {
    Result r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    const std::string err = Stderr();
    EXPECT_EQ(err.rfind("bunstack: " + c.says, 0), 0u) << c.args << ": " << err;
    ASSERT_GE(err.size(), hint.size());
    EXPECT_EQ(err.substr(err.size() - hint.size()), hint) << c.args << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << c.args << ": " << err;
  }
  EXPECT_EQ(Run(Headless() + " --scene Nowhere --frames 1").status, 1);
}

// "--flag=value" and "--flag value" read the same, and "--" with nothing after it is harmless.
TEST_F(ProgramTest, ValuesAfterAnEqualsSignOrAsTheNextWord) {
  const fs::path data = dir / "data";
  EXPECT_EQ(Run("--data-dir=" + data.string() + " --frames=10 --headless").status, 0) << Stderr();
  EXPECT_TRUE(fs::exists(data / "settings.db"));
  const fs::path a = dir / "a.png", b = dir / "b.png";
  ASSERT_EQ(Run(Headless() + " --seed=7 --frames=30 --screenshot=" + a.string() + " --").status, 0) << Stderr();
  ASSERT_EQ(Run(Headless() + " --seed 7 --frames 30 --screenshot " + b.string()).status, 0) << Stderr();
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  const std::string pa((std::istreambuf_iterator<char>(fa)), {}), pb((std::istreambuf_iterator<char>(fb)), {});
  EXPECT_FALSE(pa.empty());
  EXPECT_EQ(pa, pb) << "the same seed and frames give the same picture";
}

TEST_F(ProgramTest, HeadlessRunWritesAScreenshot) {
  const fs::path shot = dir / "x.png";
  Result r = Run(Headless() + " --frames 120 --screenshot " + shot.string());
  ASSERT_EQ(r.status, 0) << Stderr();
  ASSERT_TRUE(fs::exists(shot));
  EXPECT_GT(fs::file_size(shot), 10000u) << "a real picture, not an empty frame";
}

TEST_F(ProgramTest, ConsoleAnswersEveryCommand) {
  const fs::path shot = dir / "c.png";
  const auto a = Console(
      "scene\n"
      "frames 30\n"
      "get UI Canvas/DropButton\n"
      "find Text\n"
      "buttons\n"
      "tap UI Canvas/DropButton\n"
      "touch 270 480\n"
      "key Escape\n"
      "setting PLAYERMONEY\n"
      "screenshot " +
          shot.string() +
          "\n"
          "get Nowhere/At/All\n"
          "key Tab\n"
          "fly away\n"
          "quit\n"
          "frames 10\n",
      "--scene Demo");
  ASSERT_EQ(a.size(), 14u) << "nothing is answered after quit";
  EXPECT_EQ(a[0]["scene"], "Demo");
  EXPECT_EQ(a[1]["frames"], 30);
  EXPECT_EQ(a[2]["path"], "UI Canvas/DropButton");
  EXPECT_EQ(a[2]["active"], true);
  EXPECT_EQ(a[2]["children"], Json::array({"Text"}));
  EXPECT_TRUE(a[2]["text"].is_null());
  EXPECT_FALSE(a[3]["paths"].empty());
  bool listed = false;
  for (const Json& b : a[4]["buttons"])
    listed = listed || (b["path"] == "UI Canvas/DropButton" && b["operations"] == Json::array({"DemoPile.DropPiece"}));
  EXPECT_TRUE(listed) << a[4].dump();
  EXPECT_EQ(a[5]["hit"], "UI Canvas/DropButton");
  EXPECT_TRUE(a[6].contains("touch"));
  EXPECT_EQ(a[7]["key"], "Escape");
  EXPECT_EQ(a[8], (Json{{"key", "PLAYERMONEY"}, {"int", nullptr}, {"string", nullptr}}));
  EXPECT_EQ(a[9]["screenshot"], shot.string());
  EXPECT_TRUE(fs::exists(shot));
  for (int i : {10, 11, 12}) EXPECT_TRUE(a[i].contains("error")) << a[i].dump();
  EXPECT_EQ(a[13]["quit"], true);
}

// Whatever comes in, every answer is one valid JSON line: bytes that are not UTF-8 come back
// replaced, frame counts have a bound, and a screenshot that cannot be written says so.
TEST_F(ProgramTest, ConsoleSurvivesHostileInput) {
  const fs::path missing = dir / "no" / "folder";
  Result r = Run(Headless() + " --console",
                 "\xff\n"
                 "get \xc3\x28/\xfe\n"
                 "frames 9223372036854775807\n"
                 "frames 1000001\n"
                 "frames 3\n"
                 "screenshot /dev/full\n"
                 "screenshot /proc/version\n"
                 "screenshot " +
                     (missing / "x.png").string() +
                     "\n"
                     "quit\n");
  ASSERT_EQ(r.status, 0) << Stderr();
  std::vector<Json> a;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    Json answer = Json::parse(line, nullptr, false);
    ASSERT_FALSE(answer.is_discarded()) << line;
    a.push_back(std::move(answer));
  }
  ASSERT_EQ(a.size(), 9u) << r.out;
  EXPECT_NE(a[0]["error"].get<std::string>().find("\"\xef\xbf\xbd\""), std::string::npos) << a[0].dump();
  EXPECT_EQ(a[1]["error"], "no object at \xef\xbf\xbd(/\xef\xbf\xbd");
  for (int i : {2, 3}) EXPECT_NE(a[i]["error"].get<std::string>().find("at most 1000000"), std::string::npos) << a[i];
  EXPECT_EQ(a[4]["frame"], 3);
  for (int i : {5, 6, 7}) EXPECT_TRUE(a[i].contains("error")) << a[i].dump();
  EXPECT_FALSE(fs::exists(dir / "no")) << "the screenshot made no folder";
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_EQ(a[8]["quit"], true);
}

// What the console cannot do well it refuses, and goes on answering: a screenshot when nothing
// is drawn, and a line too long to be a command (neither kept whole nor echoed back).
TEST_F(ProgramTest, ConsoleRefusesAScreenshotWithoutDrawingAndOverlongLines) {
  const fs::path shot = dir / "blank.png";
  const std::string longLine = "get " + std::string(1 << 20, 'x');
  Result r = Run(Headless() + " --no-draw --console",
                 "frames 2\nscreenshot " + shot.string() + "\n" + longLine + "\nscene\n" + longLine + "\nquit\n");
  ASSERT_EQ(r.status, 0) << Stderr();
  std::vector<Json> a;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LT(line.size(), 1000u) << "an answer echoes no long line";
    a.push_back(Json::parse(line));
  }
  ASSERT_EQ(a.size(), 6u) << r.out.substr(0, 2000);
  EXPECT_NE(a[1].value("error", "").find("drawing is turned off"), std::string::npos) << a[1].dump();
  EXPECT_FALSE(fs::exists(shot)) << "no blank picture is written";
  for (int i : {2, 4}) EXPECT_NE(a[i].value("error", "").find("longer than 65536 bytes"), std::string::npos) << a[i];
  EXPECT_TRUE(a[3].contains("scene")) << a[3].dump();
  EXPECT_EQ(a[5]["quit"], true);
}

TEST_F(ProgramTest, ConsoleTapPressesTheButtonLikeAPlayer) {
  const auto a = Console(
      "frames 2\nget UI Canvas/TitlePanel/Label\ntap UI Canvas/DropButton\nget UI Canvas/TitlePanel/Label\nquit\n",
      "--scene Demo");
  ASSERT_EQ(a.size(), 5u);
  EXPECT_NE(a[1]["text"], a[3]["text"]) << "the drop button added a piece";
}

// A first start: the title's start button fades to the stage map, which shows the starting
// wallet, no stars, and the first stage ready to play.
TEST_F(ProgramTest, TitleStartOpensTheStageMapOnAFreshFolder) {
  const std::string stage1 = "StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/";
  const auto a = Console(
      "scene\ntap TitleCanvas/StartButton\nframes 240\nscene\n"
      "get StageCanvas/PlayerMoney/Text\nget StageCanvas/AllStar/Text\n"
      "get " +
      stage1 + "Pin\nget " + stage1 + "ButtonClear\nquit\n");
  ASSERT_EQ(a.size(), 9u);
  EXPECT_EQ(a[0]["scene"], "TitleScene");
  EXPECT_EQ(a[1]["hit"], "TitleCanvas/StartButton");
  EXPECT_EQ(a[3]["scene"], "StageMapScene");
  EXPECT_EQ(a[4]["text"], "100");
  EXPECT_EQ(a[5]["text"], "0");
  EXPECT_EQ(a[6]["active"], true);
  EXPECT_EQ(a[7]["active"], true);
}

// The back key never loses a game: on the title and the map it asks "Quit?" (Yes quits, No or
// a second press closes the question), in a stage it pauses the clock and a second press
// resumes it.
TEST_F(ProgramTest, BackKeyAsksBeforeQuittingAndPausesAStage) {
  const auto title = Console(
      "frames 30\nkey Escape\nframes 5\nget QuitDialog/Panel/Title\n"
      "tap QuitDialog/Panel/YesButton\nframes 1\n");
  ASSERT_EQ(title.size(), 6u);
  EXPECT_EQ(title[2]["running"], true) << "the key alone does not quit";
  EXPECT_EQ(title[3]["text"], "Quit?");
  EXPECT_EQ(title[5]["running"], false) << "Yes quits";

  const std::string stage1 = "StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/ButtonClear";
  const std::string clock = "get UI Canvas/AllTime/Text\n";
  std::string pages;
  for (int i = 0; i < 6; ++i) pages += "tap StageTutorialCanvas/StageOne\n";
  const auto a = Console(
      "tap TitleCanvas/StartButton\nframes 240\nscene\n"             // 0-2
      "key Escape\nframes 5\nget QuitDialog\n"                       // 3-5
      "key Escape\nframes 2\nget QuitDialog\n"                       // 6-8
      "key Escape\ntap QuitDialog/Panel/NoButton\nget QuitDialog\n"  // 9-11
      "tap " +
      stage1 +
      "\nframes 30\n"                                                                   // 12-13
      "tap Option Canvas/StageOption/Normal/Panel_1/OpenButton\nframes 240\nscene\n" +  // 14-16
      pages +
      "frames 60\n" +                                    // 17-23
      "key Escape\n" + clock + "frames 120\n" + clock +  // 24-27
      "get Option Canvas/OptionMenu/Option\n"            // 28
      "key Escape\nframes 70\n" +
      clock +                                          // 29-31
      "get Option Canvas/OptionMenu/Option\nquit\n");  // 32-33
  ASSERT_EQ(a.size(), 34u);
  ASSERT_EQ(a[2]["scene"], "StageMapScene");
  EXPECT_EQ(a[4]["running"], true) << "the game goes on under the question";
  EXPECT_EQ(a[5]["active"], true);
  EXPECT_EQ(a[5]["children"], Json::array({"Blur", "Panel"}));
  EXPECT_TRUE(a[8].contains("error")) << "a second press closes it: " << a[8].dump();
  EXPECT_EQ(a[10]["hit"], "QuitDialog/Panel/NoButton");
  EXPECT_TRUE(a[11].contains("error")) << "No closes it: " << a[11].dump();
  EXPECT_EQ(a[13]["running"], true);
  ASSERT_EQ(a[16]["scene"], "GameScene");
  const std::string paused = a[25]["text"];
  EXPECT_EQ(a[27]["text"], paused) << "two seconds in the pause menu and the clock has not moved";
  EXPECT_EQ(a[28]["active"], true) << "the pause menu is shown";
  EXPECT_NE(a[31]["text"], paused) << "a second press resumes the stage";
  EXPECT_EQ(a[32]["active"], false);
}

// Under the pause menu the keys that stand for taps on the counter (1 to 6 for the barrels, Space
// and Enter for the bun) reach nothing, as a tap there would; after Continue they play again.
TEST_F(ProgramTest, CounterKeysDoNothingUnderThePauseMenu) {
  std::string pages;
  for (int i = 0; i < 6; ++i) pages += "tap StageTutorialCanvas/StageOne\n";
  const std::string pile = "get AssemblyManager/AssemblyCollection\n";
  const auto a = Console(
      "tap TitleCanvas/StartButton\nframes 240\n"
      "tap StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/ButtonClear\nframes 30\n"
      "tap Option Canvas/StageOption/Normal/Panel_1/OpenButton\nframes 240\n" +
      pages + "frames 200\n" + pile +                                                                   // 6-12, 13
      "key Escape\nframes 5\nkey 1\nframes 30\nkey 2\nkey Space\nframes 30\nkey Return\nframes 30\n" +  // 14-22
      pile + "get AssemblyManager\n" +                                                                  // 23-24
      "key Escape\nframes 70\nkey 1\nframes 30\n" + pile + "quit\n");                                   // 25-29
  ASSERT_EQ(a.size(), 31u);
  const Json before = a[13]["children"];
  ASSERT_EQ(before, Json::array({"Bread_Down"})) << "the stage is under way with an empty pile";
  EXPECT_EQ(a[23]["children"], before) << "a barrel key dropped a piece under the pause menu";
  EXPECT_EQ(a[24]["children"], Json::array({"AssemblyCollection"})) << "the bun key served under the pause menu";
  EXPECT_EQ(a[29]["children"], Json::array({"Bread_Down", "Lettuce"})) << "after Continue the keys play again";
}

// The game's data is found beside the program wherever it is put: an install's ../share/bunstack,
// Debian's layout for games (/usr/games with /usr/share/games/bunstack), the build tree's Assets, or a folder named by
// --data or BUNSTACK_DATA (the flag first). With none, one sentence names every place looked and how to point at the
// data.
TEST_F(ProgramTest, DataIsFoundBesideTheProgramOrWhereItIsNamed) {
  const fs::path prefix = dir / "prefix";
  const fs::path program = prefix / "bin" / "bunstack";
  fs::create_directories(program.parent_path());
  fs::copy_file(BUNSTACK_BINARY, program);
  const fs::path source = BUNSTACK_SOURCE_ASSETS;
  const std::string save = " --headless --frames 2 --data-dir " + (dir / "data").string();

  Result none = RunAs(program.string(), save);
  EXPECT_EQ(none.status, 1);
  const std::string why = Stderr();
  for (const fs::path& place : {prefix / "share" / "bunstack", prefix / "bin" / "Assets"})
    EXPECT_NE(why.find(place.string()), std::string::npos) << why;
  EXPECT_NE(why.find("--data DIR or BUNSTACK_DATA=DIR"), std::string::npos) << why;
  EXPECT_EQ(std::count(why.begin(), why.end(), '\n'), 1) << why;

  const std::string env = "BUNSTACK_DATA=" + source.string() + " ";
  EXPECT_EQ(RunAs(program.string(), "--data " + source.string() + save).status, 0) << Stderr();
  EXPECT_EQ(RunAs(env + program.string(), save).status, 0) << Stderr();
  EXPECT_EQ(RunAs(env + program.string(), "--data " + (dir / "nowhere").string() + save).status, 1)
      << "--data wins over BUNSTACK_DATA";
  EXPECT_NE(Stderr().find((dir / "nowhere").string()), std::string::npos) << Stderr();

  fs::create_directories(prefix / "share");
  fs::create_directory_symlink(source, prefix / "share" / "bunstack");
  EXPECT_EQ(RunAs(program.string(), save).status, 0) << Stderr();
  fs::remove(prefix / "share" / "bunstack");
  fs::create_directory_symlink(source, prefix / "bin" / "Assets");
  EXPECT_EQ(RunAs(program.string(), save).status, 0) << Stderr();

  const fs::path game = prefix / "games" / "bunstack";
  fs::create_directories(game.parent_path());
  fs::copy_file(BUNSTACK_BINARY, game);
  EXPECT_EQ(RunAs(game.string(), save).status, 1) << "no data beside /usr/games yet";
  fs::create_directories(prefix / "share" / "games");
  fs::create_directory_symlink(source, prefix / "share" / "games" / "bunstack");
  EXPECT_EQ(RunAs(game.string(), save).status, 0) << Stderr();
}

// The title's hint in the language the environment asks for, in gettext's order, or the one
// kept from the options panel; English where there is no catalogue. The same from an installed
// layout, where the catalogues lie in share/locale beside the data.
TEST_F(ProgramTest, SpeaksTheLanguageTheEnvironmentOrTheOptionsAskFor) {
  const std::string english = "Tap START to open your truck";
  const std::string german = "Tippe auf START und \u00F6ffne deinen Truck";
  const auto hint = [&](const std::string& env, const std::string& program = BUNSTACK_BINARY) {
    Result r = RunAs("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG " + env + " " + program,
                     Headless() + " --console", "get TitleCanvas/Hint\nquit\n");
    EXPECT_EQ(r.status, 0) << env << ": " << Stderr();
    return Json::parse(r.out.substr(0, r.out.find('\n'))).value("text", std::string("(no text)"));
  };
  struct Case {
    const char* env;
    const std::string& text;
  } cases[] = {
      {"LANGUAGE=de", german},
      {"LANGUAGE=C", english},
      {"", english},
      {"LANG=C", english},
      {"LANG=de_AT.UTF-8", german},
      {"LANGUAGE=de LANG=C", german},
      {"LANGUAGE=xx:de", german},
      {"LANGUAGE=xx", english},
      {"LC_ALL=POSIX LANG=de_DE", english},
      {"LC_MESSAGES=de_DE.UTF-8 LANG=C", german},
  };
  for (const Case& c : cases) EXPECT_EQ(hint(c.env), c.text) << c.env;

  // The options panel's button, pressed twice: System default, English, Deutsch. It is kept.
  const std::string press = "tap Option Canvas/OptionMenu/OptionBackground/LanguageButton\nframes 2\n";
  const std::vector<Json> map =
      Console("frames 30\ntap Option Canvas/OptionMenu/OptionButton\nframes 5\n" + press + press +
                  "get Option Canvas/OptionMenu/OptionBackground/Title\nsetting LANGUAGE\nquit\n",
              "--scene StageMapScene");
  ASSERT_GE(map.size(), 9u);
  EXPECT_EQ(map[7]["text"], "Optionen") << "the open panel follows at once";
  EXPECT_EQ(map[8]["string"], "de");
  EXPECT_EQ(hint("LANGUAGE=C"), german) << "the kept choice wins over the environment";
  fs::remove_all(dir / "data");

  // Installed as the .deb does: /usr/games, /usr/share/games/bunstack, /usr/share/locale.
  const fs::path prefix = dir / "usr";
  const fs::path game = prefix / "games" / "bunstack";
  fs::create_directories(game.parent_path());
  fs::copy_file(BUNSTACK_BINARY, game);
  fs::create_directories(prefix / "share" / "games");
  fs::create_directory_symlink(BUNSTACK_SOURCE_ASSETS, prefix / "share" / "games" / "bunstack");
  EXPECT_EQ(hint("LANGUAGE=de", game.string()), english) << "no catalogue installed yet";
  fs::create_directories(prefix / "share" / "locale" / "de" / "LC_MESSAGES");
  fs::copy_file(fs::path(BUNSTACK_LOCALE_DIR) / "de" / "LC_MESSAGES" / "bunstack.mo",
                prefix / "share" / "locale" / "de" / "LC_MESSAGES" / "bunstack.mo");
  EXPECT_EQ(hint("LANGUAGE=de", game.string()), german);
}

// Without DejaVu Sans the game says which package to install, before it touches the progress.
TEST_F(ProgramTest, NoFontIsAClearError) {
  const fs::path config = dir / "no-fonts.conf";
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  Result r = RunAs("FONTCONFIG_FILE=" + config.string() + " " + BUNSTACK_BINARY, Headless() + " --frames 1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(Stderr().find("DejaVu Sans"), std::string::npos) << Stderr();
  EXPECT_NE(Stderr().find("fonts-dejavu-core"), std::string::npos) << Stderr();
  EXPECT_FALSE(fs::exists(dir / "data")) << "the saved progress was not touched";
}

// The ingredient data is checked before the saved progress is opened: a damaged file stops the
// game with a message naming it, and the data folder stays untouched.
TEST_F(ProgramTest, DamagedIngredientDataStopsBeforeTheSavedProgress) {
  const fs::path assets = dir / "Assets";
  fs::copy(fs::path(BUNSTACK_SOURCE_ASSETS), assets, fs::copy_options::recursive);
  std::ofstream(assets / "Resources/JsonSaveLoad/Ingredient/IngredientData.json") << "{\"IngredientData\": [";
  const std::string env = "BUNSTACK_DATA=" + assets.string() + " ";
  const std::string command =
      env + std::string(BUNSTACK_BINARY) + " " + Headless() + " --frames 1 2>" + (dir / "stderr.txt").string();
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
  EXPECT_NE(Stderr().find("IngredientData.json"), std::string::npos) << Stderr();
  EXPECT_FALSE(fs::exists(dir / "data")) << "the saved progress was not touched";
}

// A piece's template damaged after the game started (the ingredient data and the scenes are
// sound, so the start checks pass): the first piece dropped in the first stage stops the game
// with a sentence naming the template, status 1, and the saved progress stays as it was.
TEST_F(ProgramTest, ADamagedTemplateStopsTheGameWithItsNameInsteadOfCrashing) {
  const fs::path assets = dir / "Assets";
  fs::copy(fs::path(BUNSTACK_SOURCE_ASSETS), assets, fs::copy_options::recursive);
  std::ofstream(assets / "Resources/Prefabs/Ingredient_Recipe/Assembly_Lettuce.json")
      << "{\"name\": \"Lettuce\", \"nodez\": 1}";
  const Result r = RunAs("BUNSTACK_DATA=" + assets.string() + " " + std::string(BUNSTACK_BINARY),
                         Headless() + " --no-draw --autoplay --stage 1-1");
  EXPECT_EQ(r.status, 1) << Stderr();
  EXPECT_NE(Stderr().find("Bunstack cannot go on: Prefabs/Ingredient_Recipe/Assembly_Lettuce"), std::string::npos)
      << Stderr();
  EXPECT_EQ(Stderr().find("terminate"), std::string::npos) << Stderr();
  EXPECT_TRUE(fs::exists(dir / "data" / "settings.db")) << "the saved progress is kept";
}

}  // namespace

// The console's virtual gamepad (SDL's virtual joystick, so the presses come through SDL's own
// game controller events) plays the way in and the first stage without a pointer: A on the
// focused START, the focus moving on the map, the stage's panel, the tutorial's pages, the top
// row's first two barrels (LB, Y), the bun (B), and Start pausing and resuming the clock.
TEST_F(ProgramTest, AVirtualGamepadPlaysTheFirstStage) {
  const std::string stage1 = "StageCanvas/Scroll View/List/StageMap_0/Normal/StageN1/ButtonClear";
  const std::string pile = "get AssemblyManager/AssemblyCollection\n";
  const std::string clock = "get UI Canvas/AllTime/Text\n";
  const auto a = Console(
      "frames 30\npad a\npad a\nframes 120\nscene\n"           // 0-4
      "pad right\npad left\npad up\npad down\n"                // 5-8
      "pad down\npad left\npad a\nframes 30\npad a\n"          // 9-13
      "frames 240\nscene\n"                                    // 14-15
      "pad a\npad a\npad a\npad a\npad a\npad a\nframes 30\n"  // 16-22
      "get StageTutorialCanvas/StageOne\n" +
      pile +                                            // 23-24
      "pad lb\nframes 20\npad y\nframes 20\n" + pile +  // 25-29
      "pad b\nframes 20\n" + pile +                     // 30-32
      "pad start\n" + clock + "frames 120\n" + clock +  // 33-36
      "get Option Canvas/OptionMenu/Option\n"           // 37
      "pad start\nframes 70\n" +
      clock +                                                    // 38-40
      "get Option Canvas/OptionMenu/Option\npad nope\nquit\n");  // 41-43
  ASSERT_EQ(a.size(), 44u);
  EXPECT_EQ(a[1]["pads"], 1) << "plugged in: " << a[1].dump();
  EXPECT_EQ(a[1]["focus"], "TitleCanvas/StartButton") << "the first press only shows the focus";
  ASSERT_EQ(a[4]["scene"], "StageMapScene") << "A pressed the focused START";
  const std::string map = "StageCanvas/Scroll View/List/StageMap_0/Normal/";
  EXPECT_EQ(a[5]["focus"], map + "StageN2/Base");
  EXPECT_EQ(a[6]["focus"], stage1);
  EXPECT_EQ(a[7]["focus"], map + "StageN6/Base");
  EXPECT_EQ(a[8]["focus"], stage1);
  EXPECT_EQ(a[10]["focus"], stage1) << "nothing lies below or left of the first stage";
  EXPECT_EQ(a[11]["focus"], "Option Canvas/StageOption/Normal/Panel_1/OpenButton") << "the panel's START";
  ASSERT_EQ(a[15]["scene"], "GameScene");
  EXPECT_EQ(a[23]["active"], false) << "A turned the tutorial's six pages";
  EXPECT_EQ(a[24]["children"], Json::array({"Bread_Down"}));
  EXPECT_EQ(a[29]["children"], Json::array({"Bread_Down", "Lettuce", "Patty"})) << "LB and Y: the first two barrels";
  EXPECT_EQ(a[32]["children"], Json::array({"Bread_Down", "Lettuce", "Patty", "Bread"})) << "B: the bun";
  const std::string paused = a[34]["text"];
  EXPECT_EQ(a[36]["text"], paused) << "Start stopped the clock";
  EXPECT_EQ(a[37]["active"], true) << "behind the pause menu";
  EXPECT_NE(a[40]["text"], paused) << "a second Start resumes the stage";
  EXPECT_EQ(a[41]["active"], false);
  EXPECT_TRUE(a[42].contains("error"));
}

namespace {

// A plain start writes no info lines to standard error; --verbose or BUNSTACK_LOG_LEVEL asks
// for them, and a level the game does not know is named back.
TEST_F(ProgramTest, StartUpWritesInfoLinesOnlyWhenAsked) {
  const std::string run = Headless() + " --frames 2 --seed 5";
  const std::string program = BUNSTACK_BINARY;
  const struct {
    std::string env, flags;
    bool info;
    const char* also;
  } cases[] = {
      {"", "", false, ""},
      {"", " --verbose", true, ""},
      {"BUNSTACK_LOG_LEVEL=info ", "", true, ""},
      {"BUNSTACK_LOG_LEVEL=Error ", "", false, ""},
      {"BUNSTACK_LOG_LEVEL=loud ", "", false, "BUNSTACK_LOG_LEVEL=loud is not a log level"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env + c.flags);
    ASSERT_EQ(RunAs(c.env + program, run + c.flags).status, 0) << Stderr();
    const std::string err = Stderr();
    EXPECT_EQ(err.find("[info]") != std::string::npos, c.info) << err;
    EXPECT_EQ(err.find("[info] Seed 5 ") != std::string::npos, c.info) << err;
    EXPECT_NE(err.find(c.also), std::string::npos) << err;
  }
}

}  // namespace
