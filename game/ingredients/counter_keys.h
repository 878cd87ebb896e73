#pragma once
// Whether the desktop keys and the pad's buttons may press the counter's buttons this frame.

#include "engine/core/clock.h"
#include "engine/scene/world.h"
#include "game/progress/gimmick_hints.h"

namespace game {

// A key stands for a tap, and a tap reaches no counter button under a first-time hint or while
// the pause menu covers the stage (the clock stands still), so neither does a key.
[[nodiscard]] inline bool CounterKeysAct(engine::World& world) {
  return !GimmickHints::Holding(world) && world.GetClock().TimeScale() > 0.0f;
}

}  // namespace game
