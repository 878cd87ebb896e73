/*
 * Draws a draining bar whose colour and sideways shake follow the time passed to Show. Show sets
 * the fill and colour, records the resting position on its first call, and offsets the node during
 * the last seconds. OnLateFrame puts the node back in any frame where Show did not shake it.
 */
#include "game/progress/patience_meter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "game/core/scene_lookups.h"

namespace game {

namespace {

// Reference units and turns a second of the shake.
constexpr float kShakeWidth = 5.0f;
constexpr float kShakeRate = 9.0f;

std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
  return static_cast<std::uint8_t>(
      std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
}

engine::Color Blend(engine::Color a, engine::Color b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), 255};
}

BUNSTACK_SCENE_LOOKUP(kMeterFill, kInGame, "UI Canvas/GuestTime/PatienceMeter/Fill");

}  // namespace

engine::Color PatienceMeter::ColorAt(float fraction) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  // Each half of the range is stretched to 0..1 for its own blend. At 0.75 the mix is halfway from
  // kHalf to kFull, so red becomes 255 + (93 - 255) * 0.5 = 174.
  return fraction >= 0.5f ? Blend(kHalf, kFull, (fraction - 0.5f) * 2.0f) : Blend(kEmpty, kHalf, fraction * 2.0f);
}

void PatienceMeter::OnCreate() {
  engine::Node* fill = GetNode().FindChild(kMeterFill.Name());
  _fill = fill != nullptr ? fill->Ref() : engine::NodeRef{};
}

void PatienceMeter::Show(float seconds, float full, bool fever) {
  const float fraction = full > 0.0f ? std::clamp(seconds / full, 0.0f, 1.0f) : 0.0f;
  if (engine::Node* fill = _fill.Get())
    if (auto* bar = fill->GetComponent<engine::Image>()) {
      bar->SetFillAmount(fraction);
      bar->SetColor(fever ? kFever : ColorAt(fraction));
    }
  engine::Node& self = GetNode();
  // The rest is taken once, before any offset is applied, otherwise a shaken position would become
  // the new rest and the meter would drift.
  if (!_restKnown) {
    _rest = self.LocalPosition();
    _restKnown = true;
  }
  if (seconds >= kShakeSeconds || seconds <= 0.0f) return;
  const engine::Clock& clock = GetWorld().GetClock();
  _shakeFrame = clock.FrameCount();
  const float phase = static_cast<float>(clock.Time()) * kShakeRate * 6.2831853f;
  self.SetLocalPosition({_rest.x + kShakeWidth * std::sin(phase), _rest.y});
}

void PatienceMeter::OnLateFrame() {
  // Still again once nothing drains it (a judged guest, a stopped clock).
  if (!_restKnown || _shakeFrame == GetWorld().GetClock().FrameCount()) return;
  // Comparing x is enough, because the shake leaves y at its rest value.
  if (GetNode().LocalPosition().x != _rest.x) GetNode().SetLocalPosition(_rest);
}

}  // namespace game
