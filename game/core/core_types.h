#pragma once
// Registers the core components (JsonManager, CheckScript) with
// their scene-file fields and every operation a button may call.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterCoreTypes(engine::TypeRegistry& registry);

}  // namespace game
