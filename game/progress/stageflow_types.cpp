/*
 * Makes four stage flow components known to the engine's type registry, with five ResultScript
 * methods added as named operations.
 */
#include "game/progress/stageflow_types.h"

#include "engine/scene/type_registry.h"
#include "game/progress/ready_go_script.h"
#include "game/progress/result_script.h"
#include "game/progress/tutorial_driver.h"
#include "game/progress/tutorial_script.h"

namespace game {

void RegisterStageflowTypes(engine::TypeRegistry& registry) {
  registry.Register<ResultScript>()
      .Operation("ReputationGuest", &ResultScript::ReputationGuest)
      .Operation("ComplainGuest", &ResultScript::ComplainGuest)
      .Operation("StageSceneGo", &ResultScript::StageSceneGo)
      .Operation("RetryButton", &ResultScript::RetryButton)
      .Operation("NextButton", &ResultScript::NextButton);
  // These three register no operations; a method of theirs to be reached by name would need its
  // own entry here.
  registry.Register<ReadyGoScript>();
  registry.Register<TutorialScript>();
  registry.Register<TutorialDriver>();
}

}  // namespace game
