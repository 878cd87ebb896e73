#pragma once
// Part of a burst effect: switches on the rest of the effect (its parent's children 1 to 4),
// once. Called from the effect's own timeline, not from code.
#include <string_view>

#include "engine/scene/component.h"

namespace game {

class BoomEffectScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "BoomEffectScript";
  void BoomChildOn();
};

}  // namespace game
