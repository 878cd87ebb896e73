#include "game/progress/feedback_types.h"

#include "engine/scene/type_registry.h"
#include "game/guests/order_reveal.h"
#include "game/progress/gimmick_hints.h"
#include "game/progress/patience_meter.h"
#include "game/progress/stage_feedback.h"
#include "game/progress/stage_goal.h"

namespace game {

void RegisterFeedbackTypes(engine::TypeRegistry& registry) {
  registry.Register<StageFeedback>(StageFeedback::kTypeName);
  registry.Register<PatienceMeter>(PatienceMeter::kTypeName);
  registry.Register<StageGoal>(StageGoal::kTypeName);
  registry.Register<GimmickHints>(GimmickHints::kTypeName).Operation("Dismiss", &GimmickHints::Dismiss);
  registry.Register<OrderReveal>(OrderReveal::kTypeName);
}

}  // namespace game
