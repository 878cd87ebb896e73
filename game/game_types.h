#pragma once
// Every component type of the game, registered in one call.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace game
