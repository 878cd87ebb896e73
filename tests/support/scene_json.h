#pragma once
// Scene files as JSON documents, for tests that load a shipped scene with a change or two.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace test_support {

inline nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

// The node document at `path` (names joined by "/" from a root) in a list of root nodes, or
// nullptr.
inline nlohmann::json* FindNodeDoc(nlohmann::json& nodes, const std::string& path) {
  nlohmann::json* list = &nodes;
  nlohmann::json* found = nullptr;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, end - start);
    found = nullptr;
    for (nlohmann::json& n : *list)
      if (n.value("name", "") == name) found = &n;
    if (found == nullptr || end == path.size()) return found;
    if (!found->contains("children")) (*found)["children"] = nlohmann::json::array();
    list = &(*found)["children"];
    start = end + 1;
  }
  return found;
}

// The shipped game scene with its guest line switched off, so a test plays the counter itself.
inline nlohmann::json GameSceneWithLineClosed() {
  nlohmann::json scene = ReadJson(std::filesystem::path(BUNSTACK_SOURCE_ASSETS) / "Scenes/GameScene.json");
  if (nlohmann::json* queue = FindNodeDoc(scene["nodes"], "GuestManager"))
    for (nlohmann::json& c : (*queue)["components"])
      if (c.value("type", "") == "GuestManager") c["enabled"] = false;
  return scene;
}

}  // namespace test_support
