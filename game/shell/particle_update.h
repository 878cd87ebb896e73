#pragma once
// Returns a touch burst to its pool: the burst switches itself off half a second (of physics
// steps) after it was shown.
#include "engine/scene/component.h"

namespace game {

class ParticleUpdate : public engine::Component {
 public:
  static constexpr const char* kTypeName = "ParticleUpdate";
  static constexpr float kLife = 0.5f;

  float _time = 0.0f;

  void OnFirstFrame() override;
  void OnFixedStep() override;
};

}  // namespace game
