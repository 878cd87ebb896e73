#pragma once
// The automation console: one command per input line, one JSON object per answer line.
// It drives the game through the same input a player gives (taps land where the object is
// drawn and go through the same hit testing), so end-to-end tests see what a player sees.
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
class VirtualGamepad;
}  // namespace engine

namespace app {

class Console {
 public:
  explicit Console(engine::Engine& engine);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Answers one command line. Sets `quit` for "quit".
  [[nodiscard]] nlohmann::json Execute(const std::string& line, bool& quit);
  // One answer as the line the console writes: compact JSON, invalid UTF-8 replaced.
  [[nodiscard]] static std::string AnswerText(const nlohmann::json& answer);
  // Reads commands until "quit", the end of input or a stop signal. Returns the number of frames run.
  long long Run(std::istream& in, std::ostream& out);

 private:
  bool Frames(long long n);
  nlohmann::json Tap(const std::string& path);
  nlohmann::json Touch(float x, float y);
  nlohmann::json Key(const std::string& name);
  nlohmann::json Get(const std::string& path);
  nlohmann::json Find(const std::string& name);
  nlohmann::json Buttons();
  nlohmann::json Setting(const std::string& key);
  nlohmann::json PressAt(float x, float y);
  // Presses a button of a virtual gamepad, plugged in on first use.
  nlohmann::json Pad(const std::string& name);

  engine::Engine& engine_;
  long long framesRun_ = 0;
  bool ended_ = false;
  std::unique_ptr<engine::VirtualGamepad> pad_;
};

}  // namespace app
