#pragma once
// The phase of the stage being played, written down once: which part of the stage holds it now,
// and so what taps, keys and pad buttons, the clocks (stage time, patience, fever), the
// judgments and the settlement may do. Each of them asks one of the questions below before it
// acts, and every change of phase goes through one of the transitions below.
//
//   Off       no stage: the title, the map
//   Ready     the ready cue holds the stage; no guest comes yet
//   Tutorial  the first stage's pages are up; guests come, no clock runs, the counter is covered
//   Hint      a first-time hint about a trick is up; no clock runs, the counter is covered
//   Running   the stage plays: its clocks run, its counter takes input, its guests are judged
//   Ended     the clock ran out or the last guest left: no guest is judged, no patience runs
//             out, no tally changes; the result settles the stage once
//   Leaving   the player left: nothing of the stage runs, counts, settles, saves or pays
//
// The phase is read from the stage's switches that the rest of the game already shares (the game
// manager's ready and game-over flags, the stage manager's tutorial flag) and two of its own (a
// hint is up, the stage was left), so a test or a tool that sets a switch sees the same phase.
// Leaving wins over every other phase and lasts until the next stage begins; an ended stage
// never runs again. The pause menu is not a phase: it stops game time over whatever phase is on,
// and StageLayerOnTop tells what it leaves input to.
// Cost: a few field reads per question; no allocation.
#include <cstdint>

namespace engine {
class World;
}

namespace game {

enum class StagePhase : std::uint8_t { Off, Ready, Tutorial, Hint, Running, Ended, Leaving };

[[nodiscard]] StagePhase CurrentStagePhase(engine::World& world);

// What the player is looking at in a stage, topmost first: the pause menu, else the tutorial's
// pages, a hint or the counter. Input of a frame goes to that layer and never to one under it;
// None when no layer of the stage takes input (ready cue, result, leaving, no stage), which
// leaves taps to the buttons drawn there.
enum class StageLayer : std::uint8_t { None, Counter, Tutorial, Hint, PauseMenu };

[[nodiscard]] StageLayer StageLayerOnTop(engine::World& world);

// --- the questions -----------------------------------------------------------------------

// The stage runs: the stage clock, every guest's patience and the fever time count down (game
// time may still be stopped by the pause menu), and guests are judged and tallied.
[[nodiscard]] bool StageRuns(engine::World& world);
// The barrels, the bun and the lids take taps, keys and pad buttons: the stage runs and nothing
// is drawn over its counter.
[[nodiscard]] bool CounterTakesInput(engine::World& world);
// Guests are called to the counter: from the end of the ready cue to the end of the stage,
// under the tutorial and the hints too, unless it was left.
[[nodiscard]] bool GuestsMayCome(engine::World& world);
// The stage has ended and may be settled (once: the result panel sees to that).
[[nodiscard]] bool StageMaySettle(engine::World& world);
// A stage is on screen that has neither ended nor been left: it may be paused, and its clock
// may still be given time.
[[nodiscard]] bool StageInPlay(engine::World& world);

// --- the transitions ---------------------------------------------------------------------

// A stage was started from its panel: Ready, and whatever the last stage left behind is gone.
void BeginStage(engine::World& world);
// The ready cue is over: the tutorial's pages when the stage has them, else Running.
void EndReadyCue(engine::World& world);
// The tutorial was paged through, or was done in an earlier run.
void EndTutorial(engine::World& world);
// A first-time hint came up (Hint) or went (back to the phase under it).
void ShowHint(engine::World& world, bool up);
// The clock ran out or the last guest left: Ended, unless the stage was left, which never ends.
void EndStage(engine::World& world);
// The player left the stage: Leaving, at once and for good, whatever phase it was in.
void LeaveStage(engine::World& world);

}  // namespace game
