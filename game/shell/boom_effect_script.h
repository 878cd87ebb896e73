#pragma once
// Part of a burst effect: switches on the rest of the effect (its parent's children 1 to 4),
// once. Called from the effect's own timeline, not from code.
#include "engine/scene/component.h"

namespace game {

class BoomEffectScript : public engine::Component {
 public:
  static constexpr const char* kTypeName = "BoomEffectScript";
  void BoomChildOn();
};

}  // namespace game
