#include "game/progress/stageflow_types.h"

#include "engine/scene/type_registry.h"
#include "game/progress/ready_go_script.h"
#include "game/progress/result_script.h"
#include "game/progress/tutorial_driver.h"
#include "game/progress/tutorial_script.h"
#include "game/shell/all_time_script.h"
#include "game/shell/boom_effect_script.h"
#include "game/shell/camera_resolution.h"
#include "game/shell/particle_update.h"
#include "game/shell/rotate.h"
#include "game/shell/touch_particle.h"

namespace game {

void RegisterStageflowTypes(engine::TypeRegistry& registry) {
  registry.Register<ResultScript>("ResultScript")
      .Field("_oneUI", &ResultScript::_oneUI)
      .Field("_reautationCount", &ResultScript::_reautationCount)
      .Field("_complainCount", &ResultScript::_complainCount)
      .Operation("ReputationGuest", &ResultScript::ReputationGuest)
      .Operation("ComplainGuest", &ResultScript::ComplainGuest)
      .Operation("StageSceneGo", &ResultScript::StageSceneGo)
      .Operation("RetryButton", &ResultScript::RetryButton)
      .Operation("NextButton", &ResultScript::NextButton);
  registry.Register<ReadyGoScript>("ReadyGoScript").Field("_time", &ReadyGoScript::_time);
  registry.Register<TutorialScript>("TutorialScript");
  registry.Register<TutorialDriver>("TutorialDriver");

  registry.Register<AllTimeScript>("AllTimeScript").Field("_allTime", &AllTimeScript::_allTime);
  registry.Register<CameraResolution>("CameraResolution");
  registry.Register<TouchParticle>("TouchParticle").Field("index", &TouchParticle::index);
  registry.Register<ParticleUpdate>("ParticleUpdate").Field("_time", &ParticleUpdate::_time);
  registry.Register<BoomEffectScript>("BoomEffectScript").Operation("BoomChildOn", &BoomEffectScript::BoomChildOn);
  registry.Register<Rotate>("Rotate").Field("angle", &Rotate::angle);
}

}  // namespace game
