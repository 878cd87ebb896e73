#pragma once
// A world with the game's types, the shipped resources, input and physics: what a test needs to
// load a shipped scene (or a document of its own) and play it frame by frame, without drawing.
#include <filesystem>
#include <memory>

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/resources/resources.h"
#include "engine/runtime/engine_types.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "game/game_types.h"

namespace test_support {

struct GameWorld {
  engine::TypeRegistry registry;
  std::unique_ptr<engine::World> world;
  engine::Resources resources{{std::filesystem::path(BUNSTACK_SOURCE_ASSETS) / "Resources"}};
  engine::Input input;
  std::unique_ptr<engine::PhysicsWorld> physics;

  GameWorld() {
    engine::RegisterEngineTypes(registry);
    game::RegisterGameTypes(registry);
    world = std::make_unique<engine::World>(registry);
    world->GetServices().resources = &resources;
    world->GetServices().input = &input;
    physics = std::make_unique<engine::PhysicsWorld>(*world);
    world->GetServices().physics = physics.get();
    world->AddSystem(physics.get());
  }
  ~GameWorld() { physics->Uninstall(); }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;
};

}  // namespace test_support
