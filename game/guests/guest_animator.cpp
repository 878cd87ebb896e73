#include "game/guests/guest_animator.h"

#include <cmath>
#include <numbers>

#include "engine/scene/node.h"

namespace game {

void GuestAnimator::OnCreate() {
  _rest = GetNode().LocalPosition();
  _restKnown = true;
}

void GuestAnimator::SetTrigger(std::string_view trigger) {
  if (trigger != kBeatTrigger || _beating) return;
  _beating = true;
  _phase = 0.0f;
  _rest = GetNode().LocalPosition();
  _restKnown = true;
}

void GuestAnimator::OnFrame() {
  if (!_beating || !_restKnown) return;
  _phase += DeltaTime() * kBeatsPerSecond;
  if (_phase >= 1.0f) _phase -= std::floor(_phase);
  // A hop on every beat: up quickly, down onto the floor, never below the resting place.
  const float hop = std::abs(std::sin(_phase * std::numbers::pi_v<float>));
  GetNode().SetLocalPosition({_rest.x, _rest.y + _bobHeight * hop});
}

}  // namespace game
