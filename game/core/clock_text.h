#pragma once
// How the game writes a stage's time: minutes and two-digit seconds ("2:00", "1:05", "0:09"),
// the same on the stage panel and in the header clock.
#include <string>

namespace game {

// `seconds` left, counted down; the seconds shown are the whole seconds started (119.5 reads
// "1:59"), and a clock past its end reads "0:00".
[[nodiscard]] std::string ClockText(float seconds);

}  // namespace game
