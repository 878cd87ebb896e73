#pragma once
// A stage the autoplay bot is asked to play, named as on the command line ("1-7", "2-3",
// "score"), with the map button that opens its panel and the panel's start button.
#include <optional>
#include <string>

namespace app {

struct StageTarget {
  std::string name;        // as given: "1-7", "2-12", "score", "daily"
  int collection = 0;      // 1 or 2; 0 for the score mode
  int number = 0;          // 1-based within its collection; 0 for the score mode
  std::string mapButton;   // the map object a player taps to open the stage's panel
  std::string openButton;  // the panel's start button
};

// nullopt for anything but 1-1..1-15, 2-1..2-12, "score" or "daily".
[[nodiscard]] std::optional<StageTarget> ParseStageTarget(const std::string& text);

}  // namespace app
