#pragma once
// The game core's tests share this: the shared world builder over a resource folder of the
// test's own (the ingredient data file is written there) and scenes from small documents, with
// the two managers at hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/settings/settings_store.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "tests/support/shipped_scene_test.h"

namespace core_test {

namespace fs = std::filesystem;
using Json = nlohmann::json;

inline std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline test_support::WorldOptions CoreWorld() {
  test_support::WorldOptions options;
  options.resources = test_support::WorldOptions::Resources::OwnFolder;
  options.audio = false;
  options.folderPrefix = "bunstack_core_";
  return options;
}

class CoreTest : public test_support::ShippedSceneTest {
 protected:
  CoreTest() : ShippedSceneTest(CoreWorld()) {}

  game::GameManager& Gm() { return *game::GameManager::GetInstance(*world); }
  game::StageManager& Sm() { return *game::StageManager::GetInstance(*world); }
  engine::SettingsStore& Store() { return *store; }
};

}  // namespace core_test
