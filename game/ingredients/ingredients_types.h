#pragma once
namespace engine {
class TypeRegistry;
}

namespace game {

// The ingredient picking, assembly, recipe check, button row and order burger components.
void RegisterIngredientsTypes(engine::TypeRegistry& registry);

}  // namespace game
