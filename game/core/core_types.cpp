/*
 * Enters the core components in the caller's type registry, binding field names to member
 * pointers.
 */
#include "game/core/core_types.h"

#include "engine/scene/type_registry.h"
#include "game/core/check_script.h"
#include "game/core/json_manager.h"

namespace game {

void RegisterCoreTypes(engine::TypeRegistry& registry) {
  registry.Register<JsonManager>()
      .Field("_filePath", &JsonManager::_filePath)
      .Field("_className", &JsonManager::_className);

  // CheckScript declares no data members, so no fields follow.
  registry.Register<CheckScript>();
}

}  // namespace game
