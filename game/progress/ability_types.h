#pragma once
// Registers the game scene's help buttons (SpecialAbility).
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterAbilityTypes(engine::TypeRegistry& registry);

}  // namespace game
