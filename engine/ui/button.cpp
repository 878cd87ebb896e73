#include "engine/ui/button.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/image.h"

namespace engine {

void Button::SetInteractable(bool on) {
  interactable_ = on;
  if (!on) SetPressed(false);
}

Button::ListenerId Button::AddListener(std::function<void()> listener) {
  const ListenerId id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Button::RemoveListener(ListenerId id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                   listeners_.end());
}

bool Button::Click() {
  if (!interactable_ || !IsActiveAndEnabled()) return false;
  // Copies, because a call may change the listeners, destroy this button or free it outright
  // (a scene loaded at once); the token says whether it is still there.
  const auto calls = onClick_;
  const auto listeners = listeners_;
  const NodeRef self = GetNode().Ref();
  for (const PersistentCall& call : calls) {
    Node* node = self.Get();
    if (node == nullptr) break;
    Invoke(*this, call);
  }
  for (const auto& [id, listener] : listeners) {
    if (self.Get() == nullptr) break;
    if (listener) listener();
  }
  return true;
}

std::vector<std::string> Button::DescribeCalls() const {
  std::vector<std::string> out;
  CollectCalls(onClick_, out);
  return out;
}

void Button::SetPressed(bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  if (Image* image = GetNode().GetComponent<Image>()) image->SetPressedLook(pressed);
}

}  // namespace engine
