#pragma once
// Returns a touch burst to its pool: the burst switches itself off half a second (of physics
// steps) after it was shown. While the clock stands still (the pause menu) there are no physics
// steps, so the half second runs on real frame time instead and no burst freezes on screen.
#include <string_view>

#include "engine/scene/component.h"

namespace game {

class ParticleUpdate : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ParticleUpdate";
  static constexpr float kLife = 0.5f;

  float _time = 0.0f;

 private:
  void CountDown(float seconds);

  void OnFirstFrame() override;
  void OnFixedStep() override;
  void OnFrame() override;
};

}  // namespace game
