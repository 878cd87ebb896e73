#pragma once
// Routes the pointer to the UI each frame: a press on a raycast target goes to the button or
// scroll bar on its node or its nearest ancestor; a button clicks when the pointer comes up on
// the same button, a scroll bar follows the pointer while it is held. Owned by Drawing.
// Cost: hit tests only on frames where the pointer went down or up (or moves while dragging).
#include "engine/core/vec2.h"
#include "engine/scene/node_ref.h"

namespace engine {

class Button;
class Drawing;
class Graphic;
class Input;
class Scrollbar;

class UiPointer {
 public:
  void Update(Drawing& drawing, const Input& input);
  // Forgets a press or drag in progress (scene change).
  void Reset();

  struct Target {
    Button* button = nullptr;
    Scrollbar* scrollbar = nullptr;
  };
  // The button or scroll bar a hit leads to; empty when none, or when it is not interactable
  // (which still swallows the press).
  [[nodiscard]] static Target Route(Graphic* hit);

 private:
  void Down(Drawing& drawing, Vec2 at);
  void Up(Drawing& drawing, Vec2 at);

  ComponentRef<Button> pressed_;
  ComponentRef<Scrollbar> dragging_;
  Vec2 lastDrag_{};
};

}  // namespace engine
