#pragma once
// The program from its command line to its exit status, kept apart from main() so tests can
// run it in-process.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// One run of the game in steps, for a host that calls the frames itself and must not be
// blocked (a browser calls one step a display refresh). Run() below is Start, Frame until it
// returns false, Finish.
class GameRun {
 public:
  GameRun();
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Reads the command line and starts the engine and the first scene. An exit status when the
  // run is already over: a bad command line, --help, a start that failed, or a console or bot
  // run, which run to their end inside. Empty when the game is ready for its frames.
  [[nodiscard]] std::optional<int> Start(const std::vector<std::string>& args, const std::filesystem::path& programDir,
                                         std::istream& in, std::ostream& out, std::ostream& err);
  // One logic frame, paced to real time in a window (it sleeps until the frame is due).
  [[nodiscard]] bool Frame();
  // The frames due by real time, without sleeping (engine::Engine::DueFrames).
  [[nodiscard]] bool DueFrames();
  // The exit status after the last frame: a screenshot asked for is written, the window kept.
  [[nodiscard]] int Finish();
  // The running engine, for a host that shows what it does; null before a successful Start.
  [[nodiscard]] engine::Engine* RunningEngine();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Exit statuses: 0 fine, 1 the game could not start (message printed), 2 bad command line.
int Run(const std::vector<std::string>& args, const std::filesystem::path& programDir, std::istream& in,
        std::ostream& out, std::ostream& err);

}  // namespace app
