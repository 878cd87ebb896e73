#pragma once
// A fixture for game tests that load the shipped scenes: a World with the engine's and the
// game's types, saved progress in a fresh folder, silent audio, the source tree's resources and
// an Input to press. With drawing on, also the drawing system without a render target, so that
// layout, hit testing and what a tap could reach work as on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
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

class ShippedSceneTest : public ::testing::Test {
 protected:
  explicit ShippedSceneTest(bool withDrawing = false) : withDrawing_(withDrawing) {}

  void SetUp() override {
    dir = test_support::TestTempDir("bunstack_scene_");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::RegisterEngineTypes(registry);
    game::RegisterGameTypes(registry);
    store = engine::SettingsStore::Open(dir / "settings.db");
    audio = engine::AudioDevice::Create(true);
    resources = std::make_unique<engine::Resources>(
        std::vector<std::filesystem::path>{std::filesystem::path(BUNSTACK_SOURCE_ASSETS) / "Resources"});
    NewWorld();
    if (withDrawing_) {
      drawing = std::make_unique<engine::Drawing>(*world, nullptr, nullptr, nullptr, resources.get());
      world->AddSystem(drawing.get());
      world->GetServices().drawing = drawing.get();
    }
  }
  void TearDown() override {
    world.reset();
    drawing.reset();
    store.reset();
    std::filesystem::remove_all(dir);
  }

  // A fresh world on the same saved progress, audio, resources and input (no drawing system).
  void NewWorld() {
    world = std::make_unique<engine::World>(registry);
    auto& services = world->GetServices();
    services.settings = store.get();
    services.audio = audio.get();
    services.resources = resources.get();
    services.input = &input;
  }

  // Loads the shipped scene and runs `frames` frames (a scene's first-arrival work).
  void Open(const std::string& scene, int frames) {
    const nlohmann::json doc = ReadJson(std::filesystem::path(BUNSTACK_SOURCE_ASSETS) / "Scenes" / (scene + ".json"));
    std::string error;
    ASSERT_TRUE(world->LoadSceneFromJson(scene, doc, scene, &error)) << error;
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

 private:
  bool withDrawing_;
};

}  // namespace test_support
