#include "game/shell/particle_update.h"

#include "engine/scene/node.h"

namespace game {

void ParticleUpdate::OnFirstFrame() { _time = kLife; }

void ParticleUpdate::OnFixedStep() {
  if (_time <= 0.0f) return;
  _time -= FixedDeltaTime();
  if (_time < 0.0f) {
    _time = kLife;
    GetNode().SetActive(false);  // back to the pool
  }
}

}  // namespace game
