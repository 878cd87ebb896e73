#pragma once
// The gamepad's fixed layout, in one table (the README's controls table shows the same):
//
//   barrels, as they stand on the shelf     LB  Y  RB      (top row, slots 1 2 3)
//                                           LT  X  RT      (bottom row, slots 4 5 6)
//   B   the bun (closes the burger)         A      presses the focused button
//   Start  pauses a stage, or resumes it    Back   the back key (as Escape)
//   d-pad or left stick   moves the focus between the buttons shown
//
// Names are an Xbox pad's; on other pads the buttons in the same places do the same.
// Each reader asks about its own action where it already reads the matching key, so a pad
// press and a key press take one path. Cost: a walk of the table per question.
namespace engine {
class Input;
}

namespace game {

enum class PadAction { Barrel, Bun, Confirm, Pause, Back, FocusUp, FocusDown, FocusLeft, FocusRight };

// True when a button bound to `action` (for barrels: to the barrel in `slot`, 0..5) went down
// this frame.
[[nodiscard]] bool PadAsks(const engine::Input& input, PadAction action, int slot = 0);
// True while a button bound to `action` is held.
[[nodiscard]] bool PadHolds(const engine::Input& input, PadAction action);

}  // namespace game
