/*
 * Registers SpecialAbility and exposes its AllTimeUpButton method as an operation under the same
 * name.
 */
#include "game/progress/ability_types.h"

#include "engine/scene/type_registry.h"
#include "game/progress/special_ability.h"

namespace game {

void RegisterAbilityTypes(engine::TypeRegistry& registry) {
  registry.Register<SpecialAbility>().Operation("AllTimeUpButton", &SpecialAbility::AllTimeUpButton);
}

}  // namespace game
