// The automation console: any bytes, read as command lines, are either a command within its
// bounds or an error answer; a command run on the game answers one valid JSON line, whatever
// bytes it echoes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "app/console.h"
#include "app/console_command.h"
#include "app/game_types.h"
#include "engine/runtime/engine.h"
#include "engine/scene/world.h"
#include "fuzz/fuzz_support.h"

namespace {

std::unique_ptr<engine::Engine> game;

void CheckAnswer(const nlohmann::json& answer) {
  const std::string line = app::Console::AnswerText(answer);
  if (line.find('\n') != std::string::npos) fuzz_support::Fail("an answer spans lines: " + line);
  const nlohmann::json back = nlohmann::json::parse(line, nullptr, false);
  if (back.is_discarded() || !back.is_object()) fuzz_support::Fail("an answer is not one JSON object: " + line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::Quiet();
  game = fuzz_support::HeadlessGame(fuzz_support::Scratch() / "data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (!game->GetWorld().LoadSceneNow(app::FirstSceneName())) fuzz_support::Fail("the title does not load");
  app::Console console(*game);
  std::size_t start = 0;
  for (int lines = 0; lines < 8 && start <= input.size(); ++lines) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    const std::string line(input.substr(start, end - start));
    start = end + 1;
    if (app::TrimConsoleLine(line).empty()) continue;
    const auto parsed = app::ParseConsoleLine(line);
    if (const auto* c = std::get_if<app::ConsoleCommand>(&parsed)) {
      using Verb = app::ConsoleCommand::Verb;
      if (c->verb == Verb::Frames && (c->count < 0 || c->count > app::kMaxConsoleFrames))
        fuzz_support::Fail("frames beyond its bound: " + line);
      // Files and the end of the run stay out of a fuzzer's reach; long runs only cost time.
      if (c->verb == Verb::Screenshot || c->verb == Verb::Quit || (c->verb == Verb::Frames && c->count > 3)) continue;
    }
    bool quit = false;
    CheckAnswer(console.Execute(line, quit));
  }
  return 0;
}
