#pragma once
// Registers the stage map's and the truck garage's component types.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterMapTypes(engine::TypeRegistry& registry);

}  // namespace game
