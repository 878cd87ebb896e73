// The monkey's command line: plays the real game in this process with seeded random input, one
// fresh save folder per seed, and checks the game's rules after every frame.
//   monkey --seeds 1-200 --frames 20000     every seed from 1 to 200, 20000 frames each
//   monkey --seeds 17 --frames 12345 --trace replays seed 17 up to frame 12345, naming each action
//   monkey --seeds 1-50 --survey            goes on past broken rules and counts each rule's breaks
// Exit status: 0 when every rule held, 1 when one broke (the seed, frame and replay command are
// printed), 2 for a bad command line.
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_types.h"
#include "engine/core/log.h"
#include "engine/resources/data_folder.h"
#include "engine/runtime/engine.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "game/core/saved_progress.h"
#include "tests/monkey/monkey_player.h"

namespace {

namespace fs = std::filesystem;
using monkey::MonkeyPlayer;
using monkey::MonkeyRandom;
using monkey::MonkeyStats;

struct Args {
  std::uint64_t firstSeed = 1;
  std::uint64_t lastSeed = 1;
  long long frames = 20000;
  bool trace = false;
  bool survey = false;
};

// --survey: every broken rule is counted and the run goes on; the first time each rule broke
// is kept to replay it.
struct Survey {
  struct Rule {
    long long times = 0;
    std::uint64_t seed = 0;
    long long frame = 0;
    std::string sentence;
  };
  std::map<std::string, Rule> rules;
};

bool ParseNumber(std::string_view text, std::uint64_t& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseArgs(int argc, char** argv, Args& a, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) return {};
      return argv[++i];
    };
    if (arg == "--trace") {
      a.trace = true;
    } else if (arg == "--survey") {
      a.survey = true;
    } else if (arg == "--seeds") {
      const std::string_view v = value();
      const std::size_t dash = v.find('-');
      if (!ParseNumber(v.substr(0, dash), a.firstSeed) ||
          !ParseNumber(dash == std::string_view::npos ? v : v.substr(dash + 1), a.lastSeed) ||
          a.lastSeed < a.firstSeed) {
        error = "--seeds takes N or A-B with A <= B";
        return false;
      }
    } else if (arg == "--frames") {
      std::uint64_t n = 0;
      if (!ParseNumber(value(), n) || n == 0 || n > 100'000'000) {
        error = "--frames takes a count from 1 to 100000000";
        return false;
      }
      a.frames = static_cast<long long>(n);
    } else {
      error = "unknown argument \"" + std::string(arg) + "\"";
      return false;
    }
  }
  return true;
}

std::shared_ptr<std::vector<int>> List(std::vector<int> v) { return std::make_shared<std::vector<int>>(std::move(v)); }

// Where a seed starts: a new player (who gets the tutorial), part of the first collection
// cleared, the first collection done and the second open with money for the garage, or a new
// player with money. The star total is written as the sum of the lists, as the game keeps it.
void WriteStartingProgress(engine::SettingsStore& store, std::uint64_t seed, MonkeyRandom& random) {
  using game::SavedProgress;
  const int kind = static_cast<int>(seed % 4);
  if (kind == 0) return;
  game::ProgressRecord r;
  std::vector<int> clear1(SavedProgress::kStage1Length, 0), stars1(clear1.size(), 0);
  std::vector<int> clear2(SavedProgress::kStage2Length, 0), stars2(clear2.size(), 0);
  std::vector<int> trucks(SavedProgress::kTruckLength, 0);
  trucks[0] = 1;
  int cleared1 = 0, cleared2 = 0;
  if (kind == 1) {
    cleared1 = random.Between(1, SavedProgress::kStage1Length - 1);
    r.money = random.Between(100, 5000);
  } else if (kind == 2) {
    cleared1 = SavedProgress::kStage1Length;
    cleared2 = random.Between(3, SavedProgress::kStage2Length - 1);  // 50 stars or more: the score mode opens
    r.money = random.Between(20000, 200000);
    for (std::size_t i = 1; i < trucks.size(); ++i) trucks[i] = random.Below(2);
  } else {
    r.money = random.Between(20000, 200000);
  }
  for (int i = 0; i < cleared1; ++i)
    clear1[static_cast<std::size_t>(i)] = 1, stars1[static_cast<std::size_t>(i)] = kind == 2 ? 3 : random.Between(1, 3);
  for (int i = 0; i < cleared2; ++i)
    clear2[static_cast<std::size_t>(i)] = 1, stars2[static_cast<std::size_t>(i)] = random.Between(2, 3);
  int total = 0;
  for (int s : stars1) total += s;
  for (int s : stars2) total += s;
  r.starAllCount = total;
  r.tutorial = List({kind == 3 ? 0 : 1});
  r.stage1Clear = List(clear1);
  r.stage1Stars = List(stars1);
  r.stage2Clear = List(clear2);
  r.stage2Stars = List(stars2);
  r.stage1Hidden = List(std::vector<int>(SavedProgress::kHiddenLength, 0));
  r.truckInventory = List(trucks);
  (void)SavedProgress::WriteAll(store, r, 0);
}

// Plays one seed: the game launched again on the same save folder whenever the player quits.
bool PlaySeed(const Args& a, std::uint64_t seed, const fs::path& programDir, MonkeyStats& total, Survey& survey,
              std::string& error) {
  const fs::path saves =
      fs::temp_directory_path() / ("bunstack-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
  std::error_code ec;
  fs::remove_all(saves, ec);
  struct Cleanup {
    fs::path dir;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } cleanup{saves};

  const engine::DataSearch data = engine::FindDataFolder(std::nullopt, programDir, "bunstack");
  if (!data.found) {
    error = "cannot find the game's data beside " + programDir.string();
    return false;
  }
  MonkeyRandom random(seed);
  long long frame = 0;
  for (bool first = true; frame < a.frames; first = false) {
    engine::EngineConfig config;
    config.headless = true;
    config.data = *data.found;
    config.dataDir = saves;
    config.seed = seed;
    std::unique_ptr<engine::Engine> engine;
    try {
      engine = std::make_unique<engine::Engine>(config, app::RegisterProgramTypes);
    } catch (const engine::EngineError& e) {
      error = std::string("the game could not start: ") + e.what();
      return false;
    }
    engine::Engine& game = *engine;
    game.GetWorld().SetDrawingEnabled(false);
    if (first) WriteStartingProgress(game.Settings(), seed, random);
    if (!game.GetWorld().LoadSceneNow(app::FirstSceneName(), &error)) return false;
    MonkeyPlayer::BrokenSink sink;
    if (a.survey)
      sink = [&](long long at, const monkey::Broken& b) {
        Survey::Rule& rule = survey.rules[b.rule];
        if (rule.times++ == 0) rule = {1, seed, at, b.sentence};
      };
    MonkeyPlayer player(game, random, frame, a.trace ? &std::cout : nullptr, sink);
    const MonkeyPlayer::Outcome outcome = player.Play(a.frames);
    total.Add(player.Stats());
    frame = player.Frame();
    if (outcome == MonkeyPlayer::Outcome::Failed) {
      const monkey::MonkeyFailure& f = player.Failure();
      std::cerr << "monkey: seed " << seed << " broke a rule at frame " << f.frame << " (" << f.where << "):\n";
      for (const monkey::Broken& b : f.broken) std::cerr << "  - " << b.sentence << " [" << b.rule << "]\n";
      std::cerr << "  the last actions:\n";
      for (const std::string& s : f.recentActions) std::cerr << "    " << s << "\n";
      std::cerr << "  the last log lines:\n";
      const auto& log = engine::Log::Recent();
      std::vector<std::string> lines;
      for (const std::string& line : log)
        if (line.find("is missing from the game's data") == std::string::npos) lines.push_back(line);
      for (std::size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i)
        std::cerr << "    " << lines[i] << "\n";
      std::cerr << "  replay: " << (programDir / "monkey").string() << " --seeds " << seed << " --frames " << f.frame
                << " --trace\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  std::string error;
  if (!ParseArgs(argc, argv, args, error)) {
    std::cerr << "monkey: " << error << "\nusage: monkey [--seeds N|A-B] [--frames N] [--trace] [--survey]\n";
    return 2;
  }
  engine::Log::SetEchoToStderr(false);
  const fs::path programDir = fs::absolute(fs::path(argv[0])).parent_path();
  MonkeyStats total;
  Survey survey;
  int failed = 0;
  for (std::uint64_t seed = args.firstSeed; seed <= args.lastSeed; ++seed) {
    error.clear();
    if (!PlaySeed(args, seed, programDir, total, survey, error)) {
      ++failed;
      if (!error.empty()) std::cerr << "monkey: seed " << seed << ": " << error << "\n";
    }
  }
  for (const auto& [name, rule] : survey.rules) {
    std::cout << "rule " << name << " broke " << rule.times << " time(s); first at seed " << rule.seed << ", frame "
              << rule.frame << ": " << rule.sentence << "\n    replay: " << (programDir / "monkey").string()
              << " --seeds " << rule.seed << " --frames " << rule.frame << " --survey --trace\n";
  }
  if (!survey.rules.empty()) failed = static_cast<int>(survey.rules.size());
  const std::uint64_t seeds = args.lastSeed - args.firstSeed + 1;
  std::cout << "monkey: " << seeds << " seed(s), " << total.frames << " frames, " << total.launches << " launches, "
            << total.stages << " stages (" << total.secondCollection << " of collection 2, " << total.scoreStages
            << " in the score mode), " << total.results << " results (" << total.clears << " clears, "
            << total.scoreResults << " in the score mode), " << total.leaves << " leaves (" << total.lateLeaves
            << " late), " << total.purchases << " purchases, " << total.tutorialsDone << " tutorials finished; "
            << (failed ? std::to_string(failed) + (args.survey ? " rule(s) broke" : " seed(s) broke a rule")
                       : "every rule held")
            << "\n";
  return failed ? 1 : 0;
}
