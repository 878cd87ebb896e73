#pragma once
// Something to press. A click is the pointer going down on the button and coming up on it
// again (the image or text hit must lead up to this button); the image on its node darkens
// while held. A click runs the scene file's calls in order, then the listeners code added.
//
// Scene file fields: "interactable" (true; a button that is not still swallows presses),
// "onClick" (list of {"target", "call", "arg"}, see persistent_call.h).
// Cost: nothing per frame; a click costs its calls.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw/draw_part.h"
#include "engine/ui/persistent_call.h"
#include "engine/ui/ui_listeners.h"

namespace engine {

class TypeRegistry;

class Button : public DrawPart {
 public:
  using ListenerId = UiListeners<>::Id;

  [[nodiscard]] bool Interactable() const { return interactable_; }
  void SetInteractable(bool on);

  // Runs `listener` on every click, after the scene file's calls; the id removes it again.
  ListenerId AddListener(std::function<void()> listener) { return listeners_.Add(std::move(listener)); }
  void RemoveListener(ListenerId id) { listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }

  // Clicks the button as a tap would; false (and nothing happens) when it is off or not
  // interactable. Should a call free the button outright (a scene loaded at once), the rest
  // are skipped.
  bool Click();
  // The "Type.Operation" of each scene file call (for tools and the console).
  [[nodiscard]] std::vector<std::string> DescribeCalls() const;
  [[nodiscard]] const std::vector<PersistentCall>& Calls() const { return onClick_; }

  // Pointer handling: held down on it or not (darkens the image on the node).
  void SetPressed(bool pressed);
  [[nodiscard]] bool IsPressed() const { return pressed_; }

  void CollectOperations(std::vector<std::string>& out) const override { CollectCalls(onClick_, out); }

 protected:
  void OnHidden() override { SetPressed(false); }

 private:
  friend void RegisterUiTypes(TypeRegistry& registry);
  bool interactable_ = true;
  std::vector<PersistentCall> onClick_;
  UiListeners<> listeners_;
  bool pressed_ = false;
};

}  // namespace engine
