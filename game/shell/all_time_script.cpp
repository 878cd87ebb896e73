/*
 * Runs a stage countdown and formats times as text. The time left is copied from the stage state
 * on the first frame, then OnFrame lowers it while the stage runs, adds the same amount to the
 * stage's tally, and redraws the label.
 */
#include "game/shell/all_time_script.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/clock_text.h"
#include "game/core/play_state.h"
#include "game/core/scene_lookups.h"
#include "game/core/stage_phase.h"
#include "game/core/stage_state.h"
#include "game/progress/statistics.h"

namespace game {

// For 3725 seconds this gives 2, as whole hours drop out, and GetSecond gives 5.
int AllTimeScript::GetMinute(float time) { return static_cast<int>(std::fmod(time / 60.0f, 60.0f)); }
int AllTimeScript::GetSecond(float time) { return static_cast<int>(std::fmod(time, 60.0f)); }

std::string AllTimeScript::GetMiliSecond(float time) {
  // Two decimals with no leading zero: 0.5 -> ".50", 0.05 -> ".05".
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(std::fmod(time, 1.0f)));
  std::string text(buffer);
  // Only the zero before the point goes; a minus sign stays, so -0.5 becomes "-.50".
  if (text.rfind("0.", 0) == 0)
    text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0)
    text.erase(1, 1);
  return text;
}

std::string AllTimeScript::ClockText(float time) { return game::ClockText(time); }

namespace {
BUNSTACK_SCENE_LOOKUP(kClockText, kInGame, "UI Canvas/AllTime/Text");
}  // namespace

void AllTimeScript::OnCreate() {
  engine::Node* child = GetNode().FindChild(kClockText.Name());
  // Without the child or its text the reference stays empty, and ShowTime then does nothing.
  if (auto* text = child ? child->GetComponent<engine::Text>() : nullptr)
    _textTime = engine::ComponentRef<engine::Text>(text, child->LifeToken());
}

void AllTimeScript::OnFirstFrame() {
  _allTime = StageStateOf(GetWorld())->_gameAllTimeStage;
  // The full time shows while the ready cue holds the clock.
  ShowTime();
}

void AllTimeScript::OnFrame() {
  engine::World& world = GetWorld();
  PlayState& gm = *PlayStateOf(world);
  if (gm._gameMode != DataCollection::EGameMode::SPEEDTOUCHGAME) return;
  // Still under the ready cue, the tutorial or a hint; or over, or left.
  if (!StageRuns(world)) return;
  // Tested before the subtraction, so a frame that takes 0.01 down to -0.01 still shows and
  // tallies its time, and the next running frame ends the stage.
  if (_allTime < 0.0f) {
    EndStage(world);
    // Comes after EndStage, which therefore runs with the time still below zero; later readers of
    // AllTime get 0.
    _allTime = 0.0f;
    return;
  }
  _allTime -= DeltaTime();
  StageTally::Of(world).ClockRan(DeltaTime());
  ShowTime();
}

void AllTimeScript::ShowTime() {
  if (engine::Text* text = _textTime.Get()) text->SetText(ClockText(_allTime));
}

}  // namespace game
