/*
 * Keeps a value and a handle size, both within 0..1, and shows them by moving the anchors of the
 * child node "Handle". Value changes go through SetValueWithoutNotify, which updates the handle;
 * SetValue adds the listeners. BeginDrag must run before Drag, since it records in grab_ where
 * along the handle the pointer took hold.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/named_choice.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// The index is cast to Direction, so the order must match that enum.
constexpr const char* kDirections[] = {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"};
}

Scrollbar::Direction Scrollbar::GetDirection() const {
  if (parsedDirection_ < 0)
    parsedDirection_ = ChoiceIndex(direction_, kDirections, "scroll bar direction", "using leftToRight");
  return static_cast<Direction>(parsedDirection_);
}

void Scrollbar::OnCreate() {
  value_ = std::clamp(value_, 0.0f, 1.0f);
  size_ = std::clamp(size_, 0.0f, 1.0f);
  if (Node* handle = GetNode().FindChild("Handle")) handle_ = handle->Ref();
  UpdateHandle();
}

void Scrollbar::SetValueWithoutNotify(float value) {
  value_ = std::clamp(value, 0.0f, 1.0f);
  UpdateHandle();
}

void Scrollbar::SetValue(float value) {
  const float clamped = std::clamp(value, 0.0f, 1.0f);
  // An unchanged value notifies nobody, so a listener that writes the same value back does not
  // start a loop.
  if (clamped == value_) return;
  SetValueWithoutNotify(clamped);
  Notify();
}

void Scrollbar::Notify() {
  const float value = value_;
  listeners_.Fire(*this, onValueChanged_, nlohmann::json(value), value);
}

void Scrollbar::UpdateHandle() {
  Node* handle = handle_.Get();
  if (handle == nullptr) return;
  auto* rect = handle->GetComponent<RectTransform>();
  if (rect == nullptr) return;
  const Direction d = GetDirection();
  const bool reversed = d == Direction::RightToLeft || d == Direction::TopToBottom;
  // The handle's start covers only the room it leaves free: value 0.25 and size 0.2 give 0.2..0.4,
  // or 0.6..0.8 when reversed.
  const float start = (reversed ? 1.0f - value_ : value_) * (1.0f - size_);
  Vec2 lo = rect->AnchorMin(), hi = rect->AnchorMax();
  if (d == Direction::LeftToRight || d == Direction::RightToLeft) {
    lo = {start, 0.0f};
    hi = {start + size_, 1.0f};
  } else {
    lo = {0.0f, start};
    hi = {1.0f, start + size_};
  }
  rect->SetAnchors(lo, hi);
}

float Scrollbar::Along(Vec2 screenPx, const ScreenMapping& mapping, float& length) const {
  const auto* rect = GetNode().GetComponent<RectTransform>();
  const NodeRect r = rect ? rect->LocalRect() : NodeRect{-50.0f, -50.0f, 100.0f, 100.0f};
  const Vec2 local = GetNode().WorldMatrix().Inverse().Apply(mapping.ToWorld(screenPx));
  const Direction d = GetDirection();
  const bool horizontal = d == Direction::LeftToRight || d == Direction::RightToLeft;
  length = horizontal ? r.w : r.h;
  const float along = horizontal ? local.x - r.x : local.y - r.y;
  // Measured from where the value 0 sits.
  return d == Direction::RightToLeft || d == Direction::TopToBottom ? length - along : along;
}

void Scrollbar::BeginDrag(Vec2 screenPx, const ScreenMapping& mapping) {
  float length = 0.0f;
  const float at = Along(screenPx, mapping, length);
  const float handle = size_ * length;
  const float handleStart = value_ * (length - handle);
  // On a bar 100 long with size 0.2 and value 0.5 the handle spans 40..60. A press at 45 keeps a
  // grab of 5, so the handle does not jump; a press at 90 centres it with a grab of 10, giving (90
  // - 10) / 80 = 1.
  grab_ = at >= handleStart && at <= handleStart + handle ? at - handleStart : 0.5f * handle;
  Drag(screenPx, mapping);
}

void Scrollbar::Drag(Vec2 screenPx, const ScreenMapping& mapping) {
  float length = 0.0f;
  const float at = Along(screenPx, mapping, length);
  const float travel = length * (1.0f - size_);
  // A handle as long as the bar has nowhere to go, and dividing by its travel would fail.
  if (travel <= 0.0f) return;
  SetValue((at - grab_) / travel);
}

}  // namespace engine
