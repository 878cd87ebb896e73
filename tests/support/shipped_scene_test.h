#pragma once
// The one fixture for game tests that build a world: the engine's and the game's types, saved
// progress in a fresh folder of the test's own, silent audio, an Input to press, and resources
// from the source tree (the shipped scenes' pictures and templates) or from a folder the test
// fills. Scenes come from the test's own documents (`sceneDocs`) first, then from the shipped scene
// files. With drawing on, also the drawing system without a render target, so that layout, hit
// testing and what a tap could reach work as on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/world.h"
#include "engine/screen/drawing.h"
#include "engine/settings/settings_store.h"
#include "game/game_types.h"
#include "tests/support/scene_json.h"
#include "tests/support/test_temp_dir.h"

namespace test_support {

// How a test's world is built.
struct WorldOptions {
  // Where pictures, sounds and templates come from: the source tree's, or the folder
  // ResourceDir() inside the test's own folder, which the test fills (and may write to).
  enum class Resources { Shipped, OwnFolder };
  Resources resources = Resources::Shipped;
  // The drawing system without a render target.
  bool drawing = false;
  // A silent audio device (off: the world has none).
  bool audio = true;
  // The start of the test's folder name (it holds settings.db and the own resources).
  const char* folderPrefix = "bunstack_scene_";
};

class ShippedSceneTest : public ::testing::Test {
 protected:
  explicit ShippedSceneTest(WorldOptions options = {}) : options_(options) {}
  explicit ShippedSceneTest(bool withDrawing) { options_.drawing = withDrawing; }

  void SetUp() override {
    dir = test_support::TestTempDir(options_.folderPrefix);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(ResourceDir());
    engine::RegisterEngineTypes(registry);
    game::RegisterGameTypes(registry);
    store = engine::SettingsStore::Open(dir / "settings.db");
    if (options_.audio) audio = engine::AudioDevice::Create(true);
    const std::filesystem::path root = options_.resources == WorldOptions::Resources::Shipped
                                           ? std::filesystem::path(BUNSTACK_SOURCE_ASSETS) / "Resources"
                                           : ResourceDir();
    resources = std::make_unique<engine::Resources>(std::vector<std::filesystem::path>{root});
    NewWorld();
  }
  void TearDown() override {
    world.reset();
    drawing.reset();
    store.reset();
    std::filesystem::remove_all(dir);
  }

  // The folder of the test's own resources (empty until the test writes to it).
  [[nodiscard]] std::filesystem::path ResourceDir() const { return dir / "Resources"; }

  // A fresh world on the same saved progress, audio, resources and input: the game run again.
  void NewWorld() {
    world.reset();
    drawing.reset();
    world = std::make_unique<engine::World>(registry);
    auto& services = world->GetServices();
    services.settings = store.get();
    services.audio = audio.get();
    services.resources = resources.get();
    services.input = &input;
    world->SetSceneSource({[this](std::string_view name, nlohmann::json& document, std::string& file, std::string&) {
      if (const auto own = sceneDocs.find(std::string(name)); own != sceneDocs.end()) {
        document = own->second;
        file = own->first;
        return true;
      }
      const std::filesystem::path shipped =
          std::filesystem::path(BUNSTACK_SOURCE_ASSETS) / "Scenes" / (std::string(name) + ".json");
      if (!std::filesystem::exists(shipped)) return false;
      document = ReadJson(shipped);
      file = shipped.string();
      return true;
    }});
    if (options_.drawing) {
      drawing = std::make_unique<engine::Drawing>(*world, nullptr, nullptr, nullptr, resources.get());
      world->AddSystem(drawing.get());
      world->GetServices().drawing = drawing.get();
    }
  }
  // A first run on a new install: the world and its saved progress go, and start again empty.
  void FreshInstall() {
    world.reset();
    drawing.reset();
    store.reset();
    for (const auto& entry : std::filesystem::directory_iterator(dir))  // the database and its journals
      if (entry.path() != ResourceDir()) std::filesystem::remove_all(entry.path());
    store = engine::SettingsStore::Open(dir / "settings.db");
    NewWorld();
  }

  // Loads a scene (the test's own document of that name, else the shipped file) and runs
  // `frames` frames (a scene's first-arrival work).
  void Open(const std::string& scene, int frames = 0) {
    std::string error;
    ASSERT_TRUE(world->LoadSceneNow(scene, &error)) << error;
    Step(frames);
  }
  // Frames at 60 a second, each with the input given before it.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world->RunFrame(1.0 / 60.0);
      input.ClearFrameEvents();
    }
  }

  std::filesystem::path dir;
  engine::TypeRegistry registry;
  engine::Input input;
  std::unique_ptr<engine::SettingsStore> store;
  std::unique_ptr<engine::AudioDevice> audio;
  std::unique_ptr<engine::Resources> resources;
  std::unique_ptr<engine::World> world;
  std::unique_ptr<engine::Drawing> drawing;
  // The test's own scene documents, by scene name.
  std::map<std::string, nlohmann::json> sceneDocs;

 private:
  WorldOptions options_;
};

}  // namespace test_support
