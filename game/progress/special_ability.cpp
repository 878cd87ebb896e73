#include "game/progress/special_ability.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_phase.h"
#include "game/shell/all_time_script.h"

namespace game {

namespace {
BUNSTACK_SCENE_LOOKUP(kTimeUpButton, kInGame, "UI Canvas/TimeUpButton");
}  // namespace

void SpecialAbility::BindClock() {
  engine::Node* canvas = GetWorld().Find(kGameUiCanvas.Name());
  engine::Node* clock = canvas ? canvas->Child(kStageClock.Index()) : nullptr;
  // A missing canvas, clock or script leaves the reference empty instead of keeping an old one, so
  // the next press searches again and a press that finds no clock does nothing.
  AllTimeScript* script = clock ? clock->GetComponent<AllTimeScript>() : nullptr;
  _allTime =
      script ? engine::ComponentRef<AllTimeScript>(script, clock->LifeToken()) : engine::ComponentRef<AllTimeScript>();
}

void SpecialAbility::OnCreate() { BindClock(); }

void SpecialAbility::AllTimeUpButton() {
  // Time left counts in the rating; once the clock has ended or the stage is left, none is added.
  if (!StageInPlay(GetWorld())) return;
  // The clock may have been created after this component (a scene built by code).
  if (!_allTime) BindClock();
  if (AllTimeScript* clock = _allTime.Get()) clock->_allTime += kTimeBonusSeconds;
}

}  // namespace game
