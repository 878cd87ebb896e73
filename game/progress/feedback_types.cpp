/*
 * Hands the registry each component type of the stage's feedback, so that scenes can use them;
 * GimmickHints alone also gets an operation registered by name, bound to its Dismiss method.
 */
#include "game/progress/feedback_types.h"

#include "engine/scene/type_registry.h"
#include "game/progress/fever_show.h"
#include "game/progress/gimmick_hints.h"
#include "game/progress/patience_meter.h"
#include "game/progress/stage_feedback.h"
#include "game/progress/stage_goal.h"

namespace game {

void RegisterFeedbackTypes(engine::TypeRegistry& registry) {
  registry.Register<StageFeedback>();
  registry.Register<PatienceMeter>();
  registry.Register<FeverShow>();
  registry.Register<StageGoal>();
  registry.Register<GimmickHints>().Operation("Dismiss", &GimmickHints::Dismiss);
}

}  // namespace game
