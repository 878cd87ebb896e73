/*
 * Gates clicks on the button's state and routes held-state changes through SetPressed, which
 * updates the node's image.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/image.h"

namespace engine {

void Button::SetInteractable(bool on) {
  interactable_ = on;
  // Otherwise a button switched off mid-hold would stay dark.
  if (!on) SetPressed(false);
}

bool Button::Click() {
  if (!interactable_ || !IsActiveAndEnabled()) return false;
  listeners_.Fire(*this, onClick_, nullptr);
  // A call may have freed this button, so no member is touched here.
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
