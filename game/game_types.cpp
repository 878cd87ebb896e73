/*
 * Passes one registry through the registration function of each game area in a fixed order,
 * keeping no state of its own. An area's types reach the registry here only through its own call,
 * so a new area needs both its header included and a line in the list.
 */
#include "game/game_types.h"

#include "game/core/core_types.h"
#include "game/flow/flow_types.h"
#include "game/guests/guests_types.h"
#include "game/ingredients/ingredients_types.h"
#include "game/map/map_types.h"
#include "game/progress/ability_types.h"
#include "game/progress/feedback_types.h"
#include "game/progress/progress_types.h"
#include "game/progress/stageflow_types.h"
#include "game/services/services_types.h"
#include "game/shell/options_types.h"
#include "game/shell/shell_types.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  RegisterFlowTypes(registry);
  RegisterCoreTypes(registry);
  RegisterProgressTypes(registry);
  RegisterShellTypes(registry);
  RegisterGuestsTypes(registry);
  RegisterIngredientsTypes(registry);
  RegisterStageflowTypes(registry);
  RegisterMapTypes(registry);
  RegisterOptionsTypes(registry);
  RegisterAbilityTypes(registry);
  RegisterServicesTypes(registry);
  RegisterFeedbackTypes(registry);
}

}  // namespace game
