/*
 * Keeps the button name table and merges presses from several pads by counting holders per button.
 * Names and buttons convert through their shared index, so kNames must follow the order of
 * PadButton.
 */
#include "engine/input/gamepad.h"

#include <array>
#include <string>

namespace engine {

namespace {

constexpr std::array<std::string_view, kPadButtonCount> kNames = {
    "a",  "b",    "x",    "y",     "back", "guide", "start",    "ls",         "rs",         "lb",         "rb",
    "up", "down", "left", "right", "lt",   "rt",    "stick-up", "stick-down", "stick-left", "stick-right"};

}  // namespace

std::string_view PadButtonName(PadButton button) {
  const auto i = static_cast<std::size_t>(button);
  return i < kNames.size() ? kNames[i] : std::string_view("?");
}

std::optional<PadButton> PadButtonNamed(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<PadButton>(i);
  return std::nullopt;
}

const std::string& PadButtonNames() {
  static const std::string joined = [] {
    std::string s;
    for (std::string_view name : kNames) s.append(s.empty() ? "" : ", ").append(name);
    return s;
  }();
  return joined;
}

void GamepadState::ButtonDown(PadButton button) {
  const std::size_t i = Index(button);
  if (i >= kPadButtonCount) return;
  // Set even if another pad already holds the button, so each press counts as an event.
  wentDown_.set(i);
  if (holders_[i] < 255) ++holders_[i];
}

void GamepadState::ButtonUp(PadButton button) {
  const std::size_t i = Index(button);
  // With two pads holding a button, one release leaves 1 and it stays held. A release without a
  // press stays at 0 instead of wrapping to 255.
  if (i < kPadButtonCount && holders_[i] > 0) --holders_[i];
}

}  // namespace engine
