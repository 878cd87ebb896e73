#pragma once
// Turns the window's SDL events into Input: mouse and first-finger touches as one pointer (in
// frame pixels; dropped while a script drives the pointer), key presses, the window losing
// focus, the close button and F11 for fullscreen; gamepad events go to `pads` when given.
// Cost: one SDL_PollEvent loop per frame.
namespace engine {

class Gamepads;
class Input;
class RenderTarget;

class EventPump {
 public:
  EventPump(Input& input, RenderTarget& target, Gamepads* pads = nullptr)
      : input_(input), target_(target), pads_(pads) {}
  // Reads every waiting event. Returns false once the player asked to close the window.
  bool Pump();
  // Gamepad events go to `pads` from now on (they were dropped before).
  void SetPads(Gamepads* pads) { pads_ = pads; }

 private:
  Input& input_;
  RenderTarget& target_;
  Gamepads* pads_;
  long long finger_ = -1;  // the touch that drives the pointer
  bool quit_ = false;
};

}  // namespace engine
