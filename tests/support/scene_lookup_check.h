#pragma once
// Checks the scene lookups the linked code records against the shipped scene files: every one
// resolves in each scene it is made in, at the child position the code uses.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/runtime/engine_types.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "game/core/scene_lookups.h"
#include "game/game_types.h"

namespace test_support {

inline const std::string kSourceScenes = std::string(BUNSTACK_SOURCE_ASSETS) + "/Scenes/";

inline bool ReadSceneJson(const std::string& file, nlohmann::json& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot open " + file;
    return false;
  }
  try {
    in >> out;
  } catch (const nlohmann::json::exception& e) {
    error = file + ": " + e.what();
    return false;
  }
  return true;
}

// A world with the engine's and the game's types, reading scenes from the source tree.
struct SceneWorld {
  engine::TypeRegistry registry;
  engine::World world{registry};
  SceneWorld() {
    engine::RegisterEngineTypes(registry);
    game::RegisterGameTypes(registry);
    world.SetSceneSource({[](std::string_view name, nlohmann::json& doc, std::string& file, std::string& error) {
      file = kSourceScenes + std::string(name) + ".json";
      return ReadSceneJson(file, doc, error);
    }});
  }
};

// The lookups recorded by source files whose path contains `ownerPart` ("" for all).
inline void ExpectRecordedLookupsResolve(std::string_view ownerPart) {
  bool checkedAny = false;
  for (const auto& [sceneBit, sceneName] : game::kLookupSceneNames) {
    const std::string scene(sceneName);
    SceneWorld w;
    std::string error;
    ASSERT_TRUE(w.world.LoadSceneNow(scene, &error)) << error;
    for (const auto& [row, owner] : game::RecordedSceneLookups()) {
      if ((row.scenes & sceneBit) == 0 || owner.find(ownerPart) == std::string_view::npos) continue;
      checkedAny = true;
      const engine::Node* node = w.world.FindPath(row.path);
      ASSERT_NE(node, nullptr) << scene << ": no object at \"" << row.path << "\" (looked up in " << owner << ")";
      if (row.childIndex < 0) continue;
      ASSERT_NE(node->Parent(), nullptr) << scene << ": \"" << row.path << "\" has no parent";
      EXPECT_EQ(node->Parent()->Child(row.Index()), node)
          << scene << ": \"" << row.path << "\" is not child " << row.childIndex << " (looked up in " << owner << ")";
    }
  }
  EXPECT_TRUE(checkedAny) << "no lookup recorded by " << ownerPart;
}

}  // namespace test_support
