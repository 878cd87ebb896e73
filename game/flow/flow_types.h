#pragma once
// Registers the stage flow's components (GameManager, StageManager) with their fields and every
// operation a button may call.

namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterFlowTypes(engine::TypeRegistry& registry);

}  // namespace game
