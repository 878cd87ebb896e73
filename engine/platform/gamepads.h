#pragma once
// The gamepads plugged in, through SDL's game controller layer (any pad SDL has a mapping for,
// with the face buttons named by position). Pads come and go while the game runs: each
// SDL_CONTROLLERDEVICEADDED opens one, each SDL_CONTROLLERDEVICEREMOVED closes it and lets go of
// whatever it held, so an unplugged pad leaves no button stuck down. Buttons go to the
// GamepadState in Input; a trigger counts as pressed past half way and released below a
// quarter, the left stick presses a direction past half way and lets go below 30 %, so a
// resting stick never wobbles across the line. Pads present at start arrive as added events too.
// Cost: starting SDL's game controller subsystem (a device scan) once; then a table look-up per
// pad event.
#include <array>
#include <string>
#include <vector>

#include "engine/input/gamepad.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;

class Gamepads {
 public:
  // Starts SDL's game controller subsystem; throws std::runtime_error when it cannot.
  explicit Gamepads(Input& input);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Handles a pad event (true) or leaves it alone (false).
  bool Handle(const SDL_Event& event);
  [[nodiscard]] int Connected() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    int instance = -1;
    _SDL_GameController* controller = nullptr;
    std::string name;
    std::array<bool, kPadButtonCount> held{};
  };
  void Open(int deviceIndex);
  void Close(int instance);
  Pad* Find(int instance);
  void Set(Pad& pad, PadButton button, bool down);
  // A trigger or stick half-axis: pressed past `on`, released below `off` (fractions of full).
  void Threshold(Pad& pad, PadButton button, float amount);

  Input& input_;
  std::vector<Pad> pads_;
};

}  // namespace engine
