/*
 * Registers the game's component types and then the demo's with the engine's registry, and names
 * the scene to open when none is given.
 */
#include "app/game_types.h"

#include "app/demo/demo_pile.h"
#include "engine/scene/type_registry.h"
#include "game/game_types.h"

namespace app {

void RegisterProgramTypes(engine::TypeRegistry& registry) {
  game::RegisterGameTypes(registry);
  RegisterDemoTypes(registry);
}

std::string FirstSceneName() { return "TitleScene"; }

}  // namespace app
