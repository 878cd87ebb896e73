#include "game/shell/particle_update.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace game {

void ParticleUpdate::OnFirstFrame() { _time = kLife; }

void ParticleUpdate::OnFixedStep() { CountDown(FixedDeltaTime()); }

void ParticleUpdate::OnFrame() {
  const engine::Clock& clock = GetWorld().GetClock();
  if (clock.TimeScale() == 0.0f) CountDown(clock.UnscaledDeltaTime());
}

void ParticleUpdate::CountDown(float seconds) {
  if (_time <= 0.0f) return;
  _time -= seconds;
  // Reaching 0 exactly counts as gone: waiting for "below 0" would keep it on screen for good.
  if (_time <= 0.0f) {
    _time = kLife;
    GetNode().SetActive(false);  // back to the pool
  }
}

}  // namespace game
