#include "game/guests/guest_animator.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace game {

namespace {

// A hop on every beat: up quickly, down onto the floor, never below the resting place.
// The whole line starts beating on the same step, so its guests share one phase: the last hop
// is kept and only a new phase pays for a sine.
float HopAt(float phase) {
  struct Last {
    bool known = false;
    float phase = 0.0f;
    float hop = 0.0f;
  };
  thread_local Last last;
  if (!last.known || phase != last.phase) {
    last = {true, phase, std::abs(std::sin(phase * std::numbers::pi_v<float>))};
  }
  return last.hop;
}

}  // namespace

void GuestAnimator::OnCreate() {
  _rest = GetNode().LocalPosition();
  _restKnown = true;
  JoinFrameWalk(false);  // idle until the beat starts
}

void GuestAnimator::SetTrigger(std::string_view trigger) {
  if (trigger != kBeatTrigger || _beating) return;
  _beating = true;
  _phase = 0.0f;
  _rest = GetNode().LocalPosition();
  _restKnown = true;
  // A world that never draws has no picture to bob in: the beat is not kept there at all.
  JoinFrameWalk(GetWorld().DrawingEnabled());
}

void GuestAnimator::JoinFrameWalk(bool join) {
  const std::uint8_t calls = join ? Callbacks() | kCallsFrame : Callbacks() & ~kCallsFrame;
  if (calls == Callbacks()) return;
  SetCallbacks(calls);
  GetWorld().MarkTreeDirty(GetNode());
}

void GuestAnimator::OnFrame() {
  if (!_beating || !_restKnown) return;
  _phase += DeltaTime() * kBeatsPerSecond;
  if (_phase >= 1.0f) _phase -= std::floor(_phase);
  // The bob only shows in a drawn picture: a frame that is not drawn keeps the beat going and
  // leaves the node where it is; the next drawn frame puts it where the beat has got to.
  if (!GetWorld().DrawsThisFrame()) return;
  const engine::Vec2 place{_rest.x, _rest.y + _bobHeight * HopAt(_phase)};
  engine::Node& node = GetNode();
  if (node.LocalPosition() != place) node.SetLocalPosition(place);
}

}  // namespace game
