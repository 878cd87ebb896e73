/*
 * Holds the recorded lookups in a function-local static, so records constructed before main in
 * whatever source file find the vector already built.
 */
#include "game/core/scene_lookups.h"

namespace game {
namespace {

std::vector<RecordedSceneLookup>& Records() {
  static std::vector<RecordedSceneLookup> records;
  return records;
}

}  // namespace

const std::vector<RecordedSceneLookup>& RecordedSceneLookups() { return Records(); }

SceneLookupRecord::SceneLookupRecord(const SceneLookup& lookup, std::string_view owner) {
  Records().push_back({lookup, owner});
}

}  // namespace game
