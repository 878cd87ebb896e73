#pragma once
// The game scene's help buttons. The one the game offers is the time bonus: 30 more seconds on
// the stage clock per press, with no price, limit or cooldown. Bound at creation to the clock on
// child 6 of "UI Canvas". Cost: nothing per frame.
#include <cstddef>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace game {

class AllTimeScript;

class SpecialAbility : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "SpecialAbility";
  static constexpr float kTimeBonusSeconds = 30.0f;

  engine::ComponentRef<AllTimeScript> _allTime;

  void OnCreate() override;

  // The time-bonus button: the clock's remaining time grows by 30 s, also while it stands still.
  void AllTimeUpButton();

 private:
  void BindClock();
};

}  // namespace game
