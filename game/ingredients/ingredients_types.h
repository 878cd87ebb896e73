#pragma once
namespace engine {
class TypeRegistry;
}

namespace game {

// The ingredient picking, assembly, recipe check and button row components.
void RegisterIngredientsTypes(engine::TypeRegistry& registry);

}  // namespace game
