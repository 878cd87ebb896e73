#pragma once
// Pointer (mouse or first touch), key and gamepad state for the current frame. The platform
// layer feeds it events; the automation console feeds it the same way, so a scripted tap is a
// real tap. Cost: a few flags and a small set per frame.
#include <cstdint>
#include <unordered_set>

#include "engine/core/vec2.h"
#include "engine/input/gamepad.h"

namespace engine {

// Key codes are SDL's: letters and digits are their lower-case characters, Escape is 27.
namespace keys {
constexpr int kEscape = 27;  // the back key
constexpr int kReturn = 13;
constexpr int kSpace = 32;
constexpr int kP = 'p';
constexpr int kF11 = (1 << 30) | 68;  // SDLK_F11
}  // namespace keys

class Input {
 public:
  // Forgets this frame's went-down/went-up events once the frame has run; events that arrive
  // afterwards (platform or console) belong to the next frame.
  void ClearFrameEvents();

  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  void KeyDown(int key);
  // The window stopped being the one the player types into (alt-tab, another window on top).
  void FocusLost();

  // While a script drives the pointer (the autoplay bot), the window's own mouse and touch
  // events are dropped: a mouse resting over the window, or moved by someone watching, would
  // otherwise carry the script's presses off to wherever it is. Keys and the close button
  // still come through.
  void SetPointerScripted(bool scripted) { pointerScripted_ = scripted; }
  [[nodiscard]] bool PointerScripted() const { return pointerScripted_; }

  [[nodiscard]] bool PointerWentDown() const { return wentDown_; }
  [[nodiscard]] bool PointerHeld() const { return held_; }
  [[nodiscard]] bool PointerWentUp() const { return wentUp_; }
  // Screen pixels, origin top left.
  [[nodiscard]] Vec2 PointerPosition() const { return position_; }
  [[nodiscard]] bool KeyWentDown(int key) const { return keysDown_.count(key) != 0; }
  [[nodiscard]] bool AnyKeyWentDown() const { return !keysDown_.empty(); }
  // True on the frame the window lost focus (games pause on it).
  [[nodiscard]] bool FocusWentLost() const { return focusLost_; }

  // Every connected gamepad's buttons, merged.
  [[nodiscard]] GamepadState& Pad() { return pad_; }
  [[nodiscard]] const GamepadState& Pad() const { return pad_; }

 private:
  bool wentDown_ = false;
  bool held_ = false;
  bool wentUp_ = false;
  bool focusLost_ = false;
  bool pointerScripted_ = false;
  Vec2 position_{};
  std::unordered_set<int> keysDown_;
  GamepadState pad_;
};

}  // namespace engine
