#include "app/run.h"

#include <csignal>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <utility>

#include "app/autoplay/autoplay.h"
#include "app/console.h"
#include "app/game_data.h"
#include "app/game_types.h"
#include "app/options.h"
#include "app/scratch_data_dir.h"
#include "app/window_keeper.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/i18n/translations.h"
#include "engine/platform/message_box.h"
#include "engine/platform/stop_signals.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine.h"
#include "engine/scene/world.h"
#include "game/core/json_manager.h"
#include "game/progress/daily_stage.h"
#include "game/progress/statistics.h"
#include "game/shell/language_choice.h"

namespace app {

namespace {
// A failure that ends the run: on standard error, and in a window also in a message box, since
// a player who started the game from a desktop never sees standard error.
std::string GameCannotGoOn(const std::string& why) {
  return engine::Fill(
      engine::Tr(
          // TRANSLATORS: a message box when the game must stop; {why} is a technical detail in English.
          "Bunstack cannot go on: {why}. The game's own files are damaged or missing; reinstalling it mends them."),
      {{"why", why}});
}

int Stop(std::ostream& err, bool windowed, const std::string& message) {
  err << "bunstack: " << message << "\n";
  if (windowed) engine::ShowErrorBox("Bunstack", message);
  return 1;
}

int Stopped(std::ostream& err, int signal) {
  err << "bunstack: stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << "\n";
  return engine::StopExitStatus(signal);
}
}  // namespace

struct GameRun::State {
  Options options;
  std::ostream* err = nullptr;
  std::unique_ptr<ScratchDataDir> scratch;  // removed after the engine, which holds its lock
  std::unique_ptr<engine::Engine> engine;
  long long frame = 0;
};

GameRun::GameRun() : state_(std::make_unique<State>()) {}
GameRun::~GameRun() {
  if (!state_ || !state_->engine) return;
  // The run ends with the process: whatever way it left, the sound stops now and the audio
  // device is left to the process's end (a close would make quitting wait for a drain).
  state_->engine->EndingTheProcess();
  state_->engine.reset();
}

std::optional<int> GameRun::Start(const std::vector<std::string>& args, const std::filesystem::path& programDir,
                                  std::istream& in, std::ostream& out, std::ostream& err) {
  State& st = *state_;
  st.err = &err;
  const ParseResult parsed = ParseOptions(args);
  if (!parsed.error.empty()) {
    err << "bunstack: " << parsed.error << "\n" << kHelpHint << "\n";
    return 2;
  }
  st.options = parsed.options;
  const Options& o = st.options;
  // Standard error shows warnings and errors; the info lines only when asked, by --verbose or
  // BUNSTACK_LOG_LEVEL (info, warning or error). The log viewer keeps them all.
  engine::LogLevel least = engine::LogLevel::Warning;
  if (const char* named = std::getenv(kLogLevelVariable); named != nullptr && *named != '\0') {
    if (const auto level = engine::Log::LevelNamed(named))
      least = *level;
    else
      err << "bunstack: " << kLogLevelVariable << "=" << named
          << " is not a log level (info, warning or error); showing warnings and errors\n";
  }
  if (o.verbose) least = engine::LogLevel::Info;
  engine::Log::SetEchoLevel(least);
  // Before SDL starts, which would otherwise keep the signals for itself.
  engine::CatchStopSignals();
  if (o.help) {
    out << Usage();
    return 0;
  }
  if (o.version) {
    out << VersionText() << "\n";
    return 0;
  }

  // The game's own data is found and checked before anything reads or writes the saved progress,
  // so a broken install never costs a player their progress.
  const std::optional<engine::DataFolder> data = FindGameData(o, programDir, err);
  if (!data) return 1;
  // The environment's language until the saves say otherwise, so even a failure to start is
  // told in the player's language.
  engine::SetCatalogueRoots(data->localeRoots, "bunstack");
  engine::ChooseLanguage("");
  {
    engine::Resources resources(data->resourceRoots);
    std::string error;
    if (!game::ValidateIngredientData(resources, error)) {
      return Stop(err, !o.headless,
                  engine::Fill(
                      // TRANSLATORS: the message when the game's own data is damaged; {why} is in English.
                      engine::Tr("the game's data is damaged: {why}"), {{"why", error}}));
    }
  }

  // A headless run or the bot is a test or a script, not a player's game: unless told where,
  // it keeps its progress in a folder of its own, gone when the run ends.
  std::optional<std::filesystem::path> dataDir = o.dataDir;
  if (!dataDir && (o.headless || o.autoplay)) {
    std::string why;
    st.scratch = ScratchDataDir::Make(why);
    if (!st.scratch) return Stop(err, !o.headless, "cannot make a data folder for this run: " + why);
    dataDir = st.scratch->Path();
    err << "bunstack: this run keeps its progress in " << dataDir->string()
        << ", removed at exit (--data-dir DIR keeps it)\n";
  }

  // Every random draw of the run comes from this one seed: given, or new for each launch.
  const std::uint64_t seed = o.seed ? *o.seed : engine::FreshSeed();
  engine::Log::Info("Seed " + std::to_string(seed) + " (--seed " + std::to_string(seed) + " deals this game again)");

  engine::EngineConfig config;
  // --stats only reads the saves: no window, no pictures.
  config.headless = o.headless || o.stats;
  config.draws = !o.noDraw && !o.stats;
  config.data = *data;
  config.windowIcon = "Images/Icon/Bunstack";
  config.dataDir = dataDir;
  config.seed = seed;
  try {
    st.engine = std::make_unique<engine::Engine>(config, RegisterProgramTypes);
  } catch (const engine::EngineError& e) {
    return Stop(err, !o.headless, e.what());
  }
  engine::Engine& eng = *st.engine;

  engine::World& world = eng.GetWorld();
  // The language the player chose on the options panel, if any, before the first scene shows.
  if (const std::string kept = game::KeptLanguage(eng.Settings()); !kept.empty()) engine::ChooseLanguage(kept);
  if (o.stats) {
    out << game::StatisticsJson(eng.Settings()).dump() << "\n";
    return 0;
  }
  if (!o.date.empty()) game::SetDailyDate(world, game::ParseDate(o.date));
  RestoreWindow(eng);
  world.SetDrawingEnabled(!o.noDraw);
  const std::string firstScene = o.scene.empty() ? FirstSceneName() : o.scene;
  std::string error;
  if (!world.LoadSceneNow(firstScene, &error)) {
    return Stop(err, !o.headless,
                engine::Fill(
                    // TRANSLATORS: the message when a scene cannot be opened; {why} is in English.
                    engine::Tr("cannot open the scene \"{scene}\": {why}"), {{"scene", firstScene}, {"why", error}}));
  }

  if (o.console) {
    Console console(eng);
    console.Run(in, out);
    return Finish();
  }
  if (o.autoplay) {
    AutoplayConfig bot;
    for (const std::string& name : o.stages) bot.stages.push_back(*ParseStageTarget(name));
    bot.mistakes = o.botMistakes;
    bot.seed = seed;
    bot.paced = !o.headless;
    bot.stayOnLastResult = o.screenshot.has_value();
    bot.maxFrames = o.frames;
    Autoplay player(eng, std::move(bot));
    if (!player.Run(out)) {
      if (const int signal = engine::StopSignal()) return Stopped(err, signal);
      if (!eng.FatalError().empty()) return Stop(err, !o.headless, GameCannotGoOn(eng.FatalError()));
      err << "bunstack: autoplay: " << player.Error() << "\n";
      return 1;
    }
    return Finish();
  }
  return std::nullopt;
}

bool GameRun::Frame() {
  State& st = *state_;
  if (st.options.frames && st.frame >= *st.options.frames) return false;
  if (!st.engine->Frame()) return false;
  ++st.frame;
  return true;
}

bool GameRun::DueFrames() {
  State& st = *state_;
  if (st.options.frames && st.frame >= *st.options.frames) return false;
  if (!st.engine->DueFrames()) return false;
  ++st.frame;
  return true;
}

int GameRun::Finish() {
  State& st = *state_;
  std::ostream& err = *st.err;
  const Options& o = st.options;
  engine::Engine& eng = *st.engine;
  if (const int signal = engine::StopSignal()) {
    KeepWindow(eng);
    return Stopped(err, signal);
  }
  if (!eng.FatalError().empty()) return Stop(err, !o.headless, GameCannotGoOn(eng.FatalError()));

  KeepWindow(eng);
  if (o.screenshot && !eng.SaveScreenshot(*o.screenshot)) {
    err << "bunstack: could not write the screenshot " << o.screenshot->string() << "\n";
    return 1;
  }
  return 0;
}

engine::Engine* GameRun::RunningEngine() { return state_->engine.get(); }

int Run(const std::vector<std::string>& args, const std::filesystem::path& programDir, std::istream& in,
        std::ostream& out, std::ostream& err) {
  GameRun run;
  if (const std::optional<int> status = run.Start(args, programDir, in, out, err)) return *status;
  while (run.Frame()) {
  }
  return run.Finish();
}

}  // namespace app
