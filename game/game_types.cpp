#include "game/game_types.h"

#include "game/core/core_types.h"
#include "game/guests/guests_types.h"
#include "game/ingredients/ingredients_types.h"
#include "game/progress/progress_types.h"
#include "game/progress/stageflow_types.h"
#include "game/shell/shell_types.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  RegisterCoreTypes(registry);
  RegisterProgressTypes(registry);
  RegisterShellTypes(registry);
  RegisterGuestsTypes(registry);
  RegisterIngredientsTypes(registry);
  RegisterStageflowTypes(registry);
}

}  // namespace game
