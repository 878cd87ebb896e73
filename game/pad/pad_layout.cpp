/*
 * Answers whether an action was pressed this frame or is held now by walking one constant table of
 * buttons. An action may have several rows, as the d-pad and stick do for each focus direction,
 * and one matching button is enough. PadAsks also matches the slot, while PadHolds looks at the
 * action alone.
 */
#include "game/pad/pad_layout.h"

#include "engine/input/input.h"

namespace game {

namespace {

using engine::PadButton;

struct PadBinding {
  PadButton button;
  PadAction action;
  // Tells the six Barrel rows apart; the other rows keep 0, which PadAsks takes by default.
  int slot;
};

constexpr PadBinding kLayout[] = {
    {PadButton::LeftShoulder, PadAction::Barrel, 0},
    {PadButton::Y, PadAction::Barrel, 1},
    {PadButton::RightShoulder, PadAction::Barrel, 2},
    {PadButton::LeftTrigger, PadAction::Barrel, 3},
    {PadButton::X, PadAction::Barrel, 4},
    {PadButton::RightTrigger, PadAction::Barrel, 5},
    {PadButton::B, PadAction::Bun, 0},
    {PadButton::A, PadAction::Confirm, 0},
    {PadButton::Start, PadAction::Pause, 0},
    {PadButton::Back, PadAction::Back, 0},
    {PadButton::DpadUp, PadAction::FocusUp, 0},
    {PadButton::StickUp, PadAction::FocusUp, 0},
    {PadButton::DpadDown, PadAction::FocusDown, 0},
    {PadButton::StickDown, PadAction::FocusDown, 0},
    {PadButton::DpadLeft, PadAction::FocusLeft, 0},
    {PadButton::StickLeft, PadAction::FocusLeft, 0},
    {PadButton::DpadRight, PadAction::FocusRight, 0},
    {PadButton::StickRight, PadAction::FocusRight, 0},
};

}  // namespace

bool PadAsks(const engine::Input& input, PadAction action, int slot) {
  if (!input.Pad().AnyWentDown()) return false;  // most frames: asked many times, nothing pressed
  for (const PadBinding& b : kLayout)
    if (b.action == action && b.slot == slot && input.Pad().WentDown(b.button)) return true;
  return false;
}

// Asked about Barrel, this is true while any of the six barrel buttons is held.
bool PadHolds(const engine::Input& input, PadAction action) {
  for (const PadBinding& b : kLayout)
    if (b.action == action && input.Pad().Held(b.button)) return true;
  return false;
}

}  // namespace game
