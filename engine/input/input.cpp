#include "engine/input/input.h"

namespace engine {

void Input::ClearFrameEvents() {
  wentDown_ = false;
  wentUp_ = false;
  focusLost_ = false;
  keysDown_.clear();
  pad_.ClearFrameEvents();
}

void Input::PointerDown(Vec2 screen) {
  position_ = screen;
  wentDown_ = true;
  held_ = true;
}

void Input::PointerMove(Vec2 screen) { position_ = screen; }

void Input::PointerUp(Vec2 screen) {
  position_ = screen;
  // A press and release inside one frame still counts as held for that frame's readers.
  wentUp_ = true;
  held_ = false;
}

void Input::KeyDown(int key) { keysDown_.insert(key); }

void Input::FocusLost() { focusLost_ = true; }

}  // namespace engine
