#pragma once
// A gamepad made in software through SDL's virtual joystick (SDL_JoystickAttachVirtualEx), for
// tests and the automation console: SDL sees it plugged in, maps it as a game controller and
// sends its presses through the same events as a real pad, so everything from the event pump
// on is what a player's pad drives. Freed, it is unplugged. Needs SDL's game controller
// subsystem running (a Gamepads object). Cost: one SDL device; a press is a state change that
// the next event pump turns into events.
#include <memory>
#include <string>

#include "engine/input/gamepad.h"

struct _SDL_Joystick;

namespace engine {

class VirtualGamepad {
 public:
  // Plugs one in; nullptr with `error` set when SDL cannot make it.
  [[nodiscard]] static std::unique_ptr<VirtualGamepad> Attach(std::string& error);
  ~VirtualGamepad();
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;

  // Holds or lets go of a button; the triggers go all the way in or out, a stick direction
  // pushes the left stick fully that way or lets it back to the centre. Seen at the next pump.
  void Set(PadButton button, bool down);

 private:
  VirtualGamepad(int instance, _SDL_Joystick* joystick) : instance_(instance), joystick_(joystick) {}
  int instance_;  // SDL's id for the device; device indices shift as pads come and go
  _SDL_Joystick* joystick_;
};

}  // namespace engine
