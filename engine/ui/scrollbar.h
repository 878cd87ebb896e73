#pragma once
// A bar with a handle that the pointer drags along it: a value from 0 to 1 and a handle that
// takes up `size` of the bar. The handle is the child node named "Handle", if any: its anchors
// are set along the bar's direction from the value and size.
//
// Scene file fields: "value" (0..1, 0), "size" (0..1, 0.2), "direction" ("leftToRight",
// "rightToLeft", "bottomToTop", "topToBottom"), "interactable" (true), "onValueChanged" (list of
// calls as in persistent_call.h; each gets the new value as its float argument).
// Cost: nothing per frame unless dragged; a change moves the handle and runs the calls.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/draw/draw_part.h"
#include "engine/draw/screen_mapping.h"
#include "engine/scene/node_ref.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/ui_listeners.h"

namespace engine {

class TypeRegistry;

class Scrollbar : public DrawPart {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  using ListenerId = UiListeners<float>::Id;

  [[nodiscard]] float Value() const { return value_; }
  // Clamps to 0..1; when the value changes, moves the handle and notifies the calls and listeners.
  void SetValue(float value);
  // Sets the value without notifying anyone (restoring a saved position).
  void SetValueWithoutNotify(float value);
  [[nodiscard]] float Size() const { return size_; }
  [[nodiscard]] Direction GetDirection() const;
  [[nodiscard]] bool Interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }

  ListenerId AddListener(std::function<void(float)> listener) { return listeners_.Add(std::move(listener)); }
  void RemoveListener(ListenerId id) { listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }

  void CollectOperations(std::vector<std::string>& out) const override { CollectCalls(onValueChanged_, out); }
  void OnCreate() override;

  // Pointer handling, in screen pixels through the canvas's camera: a press on the handle
  // drags it from where it was taken; a press on the bar elsewhere centres it there first.
  void BeginDrag(Vec2 screenPx, const ScreenMapping& mapping);
  void Drag(Vec2 screenPx, const ScreenMapping& mapping);

 private:
  friend void RegisterUiTypes(TypeRegistry& registry);
  void UpdateHandle();
  void Notify();
  // The pointer's place along the bar, in the bar's own units from its start, and the length.
  [[nodiscard]] float Along(Vec2 screenPx, const ScreenMapping& mapping, float& length) const;

  float value_ = 0.0f;
  float size_ = 0.2f;
  std::string direction_ = "leftToRight";
  bool interactable_ = true;
  std::vector<PersistentCall> onValueChanged_;
  UiListeners<float> listeners_;
  mutable int parsedDirection_ = -1;
  NodeRef handle_;
  float grab_ = 0.0f;  // where along the handle it was taken, in bar units
};

}  // namespace engine
