#include "engine/platform/virtual_gamepad.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {

constexpr Sint16 kFull = 32767;
// A trigger's raw axis runs over the whole range; its lowest end is "not pressed".
constexpr Sint16 kTriggerOut = -32768;

// A stick axis held one way (towards the axis' positive end or away from it) or let go.
constexpr Sint16 StickAxis(bool down, bool positive) {
  if (!down) return 0;
  return positive ? kFull : static_cast<Sint16>(-kFull);
}

}  // namespace

std::unique_ptr<VirtualGamepad> VirtualGamepad::Attach(std::string& error) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    error = "the gamepad layer is not running";
    return nullptr;
  }
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
  desc.name = "Bunstack virtual gamepad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  if (index < 0) {
    error = std::string("SDL cannot make a virtual gamepad: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (joystick == nullptr) {
    error = std::string("SDL cannot open its virtual gamepad: ") + SDL_GetError();
    SDL_JoystickDetachVirtual(index);
    return nullptr;
  }
  // Its axes start in the middle, which for a trigger is half pressed.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerOut);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerOut);
  return std::unique_ptr<VirtualGamepad>(new VirtualGamepad(SDL_JoystickInstanceID(joystick), joystick));
}

VirtualGamepad::~VirtualGamepad() {
  SDL_JoystickClose(joystick_);
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == instance_) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
}

void VirtualGamepad::Set(PadButton button, bool down) {
  // A stick half is its axis pushed to the end `toFull` names, or the other one.
  const auto stick = [&](SDL_GameControllerAxis axis, PadButton toFull) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, StickAxis(down, button == toFull));
  };
  switch (button) {
    case PadButton::LeftTrigger:
      SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, down ? kFull : kTriggerOut);
      return;
    case PadButton::RightTrigger:
      SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? kFull : kTriggerOut);
      return;
    case PadButton::StickUp:
    case PadButton::StickDown:
      stick(SDL_CONTROLLER_AXIS_LEFTY, PadButton::StickDown);
      return;
    case PadButton::StickLeft:
    case PadButton::StickRight:
      stick(SDL_CONTROLLER_AXIS_LEFTX, PadButton::StickRight);
      return;
    case PadButton::Count:
      return;
    default:
      SDL_JoystickSetVirtualButton(joystick_, static_cast<int>(button), down ? 1 : 0);
      return;
  }
}

}  // namespace engine
