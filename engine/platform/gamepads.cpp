/*
 * Turns SDL controller events into presses and releases on the GamepadState in Input. Handle finds
 * the pad by its instance id; buttons go straight to Set, while triggers and the left stick pass
 * through Threshold first. Each pad remembers what it holds, so Input hears only of changes and
 * Close can release what is still down.
 */
#include "engine/platform/gamepads.h"

#include <SDL2/SDL.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

namespace {

constexpr float kTriggerOn = 0.5f, kTriggerOff = 0.25f;
constexpr float kStickOn = 0.5f, kStickOff = 0.3f;

// Full positive travel gives 1.0; the negative end, -32768, lands a hair beyond -1.0, which makes
// no difference to the thresholds.
float Fraction(Sint16 value) { return static_cast<float>(value) / 32767.0f; }

}  // namespace

Gamepads::Gamepads(Input& input) : input_(input) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    throw std::runtime_error(std::string("cannot start the gamepad layer: ") + SDL_GetError());
}

// Controllers are closed while the subsystem still runs, since their handles belong to it.
Gamepads::~Gamepads() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  input_.Pad().SetConnected(0);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The result points into pads_, so it is good only until Open or Close changes the vector.
Gamepads::Pad* Gamepads::Find(int instance) {
  for (Pad& pad : pads_)
    if (pad.instance == instance) return &pad;
  return nullptr;
}

// The device index serves only to open the pad, as indices shift when pads come and go; the
// instance id is stable and is what later events carry.
void Gamepads::Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    Log::Warning(std::string("A gamepad was plugged in but cannot be opened: ") + SDL_GetError());
    return;
  }
  const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (Find(instance) != nullptr) {  // SDL opened the same pad twice; keep one handle
    SDL_GameControllerClose(controller);
    return;
  }
  const char* name = SDL_GameControllerName(controller);
  pads_.push_back(Pad{instance, controller, name ? name : "gamepad", {}});
  input_.Pad().SetConnected(Connected());
  Log::Info("Gamepad connected: " + pads_.back().name);
}

void Gamepads::Close(int instance) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (it->instance != instance) continue;
    for (std::size_t b = 0; b < kPadButtonCount; ++b)
      if (it->held[b]) input_.Pad().ButtonUp(static_cast<PadButton>(b));
    Log::Info("Gamepad removed: " + it->name);
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    break;
  }
  input_.Pad().SetConnected(Connected());
}

void Gamepads::Set(Pad& pad, PadButton button, bool down) {
  bool& held = pad.held[static_cast<std::size_t>(button)];
  if (held == down) return;
  held = down;
  if (down)
    input_.Pad().ButtonDown(button);
  else
    input_.Pad().ButtonUp(button);
}

void Gamepads::Threshold(Pad& pad, PadButton button, float amount) {
  const bool held = pad.held[static_cast<std::size_t>(button)];
  const bool trigger = button == PadButton::LeftTrigger || button == PadButton::RightTrigger;
  const float on = trigger ? kTriggerOn : kStickOn, off = trigger ? kTriggerOff : kStickOff;
  if (!held && amount > on) Set(pad, button, true);
  if (held && amount < off) Set(pad, button, false);
}

bool Gamepads::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(e.cdevice.which);
      return true;
    // For a removal `which` is the instance id, whereas for an addition it is the device index.
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Pad* pad = Find(e.cbutton.which);
      // Paddles, touchpads and the like have no PadButton; they are ignored.
      if (pad != nullptr && e.cbutton.button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
        Set(*pad, static_cast<PadButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Pad* pad = Find(e.caxis.which);
      if (pad == nullptr) return true;
      const float v = Fraction(e.caxis.value);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          Threshold(*pad, PadButton::LeftTrigger, v);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          Threshold(*pad, PadButton::RightTrigger, v);
          break;
        case SDL_CONTROLLER_AXIS_LEFTX:
          // Both halves see each value, so a flick from 0.9 to -0.9 releases right and then
          // presses left in one event.
          Threshold(*pad, PadButton::StickRight, v);
          Threshold(*pad, PadButton::StickLeft, -v);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:  // SDL's y grows downwards
          Threshold(*pad, PadButton::StickDown, v);
          Threshold(*pad, PadButton::StickUp, -v);
          break;
        default:
          break;
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED:
      return true;
    default:
      return false;
  }
}

}  // namespace engine
