#pragma once
// Gamepad buttons for the current frame, merged over every connected pad: which went down this
// frame and which are held. The platform layer feeds it from SDL's game controllers (a trigger
// or a stick pushed past its threshold arrives as a press of its own button); the console's
// virtual pad arrives the same way. Buttons are named by where they sit on the pad, the names an
// Xbox pad prints on them (A is the bottom face button on every pad SDL knows).
// Cost: two small bit sets and a count.
#include <bitset>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The first fifteen are SDL's game controller buttons in SDL's order.
enum class PadButton : unsigned char {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  LeftTrigger,
  RightTrigger,
  StickUp,
  StickDown,
  StickLeft,
  StickRight,  // the left stick pushed that way
  Count
};
inline constexpr std::size_t kPadButtonCount = static_cast<std::size_t>(PadButton::Count);

// Short lower-case names ("a", "lb", "lt", "start", "up", "stick-left"...), for the console and
// log lines.
[[nodiscard]] std::string_view PadButtonName(PadButton button);
[[nodiscard]] std::optional<PadButton> PadButtonNamed(std::string_view name);
// Every name, separated by ", " (for error messages).
[[nodiscard]] const std::string& PadButtonNames();

class GamepadState {
 public:
  // A pad's button went down or came up. Held stays on while any pad holds it.
  void ButtonDown(PadButton button);
  void ButtonUp(PadButton button);
  void SetConnected(int pads) { connected_ = pads; }
  // Forgets this frame's went-down events.
  void ClearFrameEvents() { wentDown_.reset(); }

  [[nodiscard]] bool WentDown(PadButton button) const { return wentDown_.test(Index(button)); }
  [[nodiscard]] bool Held(PadButton button) const { return holders_[Index(button)] > 0; }
  [[nodiscard]] bool AnyWentDown() const { return wentDown_.any(); }
  [[nodiscard]] int Connected() const { return connected_; }

 private:
  [[nodiscard]] static std::size_t Index(PadButton button) { return static_cast<std::size_t>(button); }
  std::bitset<kPadButtonCount> wentDown_;
  unsigned char holders_[kPadButtonCount] = {};  // how many pads hold each button
  int connected_ = 0;
};

}  // namespace engine
