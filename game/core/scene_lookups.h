#pragma once
// The scene objects the game's code reaches by name, path or child position. Each one is a named
// constant beside the code that uses it, declared with BUNSTACK_SCENE_LOOKUP, which also records
// it before main; the layout test loads every shipped scene and checks each record resolves, so a
// renamed or moved object fails a test instead of silently switching its feature off.
// Costs one small vector of records, filled once at start-up and never read by the game itself.
#include <cstddef>
#include <string_view>
#include <vector>

namespace game {

// The shipped scenes a lookup is made in, as a set: kInStageMap | kInGame.
enum LookupScenes : unsigned { kInTitle = 1u, kInStageMap = 2u, kInGame = 4u };
struct LookupSceneName {
  LookupScenes scene;
  std::string_view name;
};
inline constexpr LookupSceneName kLookupSceneNames[] = {
    {kInTitle, "TitleScene"}, {kInStageMap, "StageMapScene"}, {kInGame, "GameScene"}};

struct SceneLookup {
  unsigned scenes;        // LookupScenes the code looks the object up in
  std::string_view path;  // from a root object of the scene: "A/B/C"
  int childIndex = -1;    // >= 0: the code reaches the object as this child of its parent

  // The object's own name, for lookups by name anywhere in the scene.
  [[nodiscard]] constexpr std::string_view Name() const {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
  }
  // The child position the code reads; only for lookups declared with one.
  [[nodiscard]] constexpr std::size_t Index() const { return static_cast<std::size_t>(childIndex); }
  // The path below `parent`, for code that walks down from an object it already holds. Checked
  // while compiling: `parent` must be an ancestor path, looked up in every scene this one is.
  [[nodiscard]] consteval std::string_view Below(const SceneLookup& parent) const {
    if ((parent.scenes & scenes) != scenes || path.size() <= parent.path.size() ||
        path.substr(0, parent.path.size()) != parent.path || path[parent.path.size()] != '/')
      throw "not below the given parent";  // reached while compiling: an error there
    return path.substr(parent.path.size() + 1);
  }
};

struct RecordedSceneLookup {
  SceneLookup lookup;
  std::string_view owner;  // the source file that looks it up
};

// Every lookup the linked code declared, in start-up order.
[[nodiscard]] const std::vector<RecordedSceneLookup>& RecordedSceneLookups();

// Adds a lookup to the record when constructed; only BUNSTACK_SCENE_LOOKUP makes these.
struct SceneLookupRecord {
  SceneLookupRecord(const SceneLookup& lookup, std::string_view owner);
};

}  // namespace game

// Declares `name` as a SceneLookup{scenes, path[, childIndex]} and records it. At namespace scope,
// in a header or a source file.
#define BUNSTACK_SCENE_LOOKUP(name, ...)                  \
  inline constexpr ::game::SceneLookup name{__VA_ARGS__}; \
  [[maybe_unused]] inline const ::game::SceneLookupRecord name##Record { name, __FILE__ }
