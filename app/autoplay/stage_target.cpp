/*
 * Turns a stage's name into the two scene paths the bot taps, the map button and then the panel's
 * open button. Two fixed words are matched first; other text must be a collection and a number
 * joined by a dash, else the result is nullopt.
 */
#include "app/autoplay/stage_target.h"

#include <charconv>

#include "game/core/saved_progress.h"

namespace app {

namespace {
constexpr const char* kMapList = "StageCanvas/Scroll View/List/";
constexpr const char* kPanels = "Option Canvas/StageOption/";
}  // namespace

std::optional<StageTarget> ParseStageTarget(const std::string& text) {
  StageTarget t;
  t.name = text;
  if (text == "daily") {
    t.mapButton = "RecordsMenu/DailyButton";
    t.openButton = "RecordsMenu/DailyPanel/OpenButton";
    return t;
  }
  if (text == "score") {
    t.mapButton = std::string(kMapList) + "StageMap_2/Normal/ScoreMode";
    t.openButton = std::string(kPanels) + "ScoreStage/Panel_1/OpenButton";
    return t;
  }
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  // Succeeds only if the whole range is a number: "3x" stops short of the end, and the empty half
  // of "1-" fails to parse.
  auto number = [](const char* a, const char* b, int& out) {
    auto [p, ec] = std::from_chars(a, b, out);
    return ec == std::errc() && p == b;
  };
  const char* s = text.data();
  if (!number(s, s + dash, t.collection) || !number(s + dash + 1, s + text.size(), t.number)) return std::nullopt;
  const int length = game::SavedProgress::CollectionLength(t.collection);
  // "1--2" parses as -2 and is turned away here.
  if (length == 0 || t.number < 1 || t.number > length) return std::nullopt;
  // Rebuilt from the parsed value, so "1-03" leads to StageN3 while the name stays "1-03".
  const std::string n = std::to_string(t.number);
  if (t.collection == 1) {
    t.mapButton = std::string(kMapList) + "StageMap_0/Normal/StageN" + n + "/ButtonClear";
    t.openButton = std::string(kPanels) + "Normal/Panel_" + n + "/OpenButton";
  } else {
    t.mapButton = std::string(kMapList) + "StageMap_1/Normal/StageN2_" + n + "/ButtonClear";
    t.openButton = std::string(kPanels) + "Normal_Stage2/Panel_" + n + "/OpenButton";
  }
  return t;
}

}  // namespace app
