#pragma once
// The hidden stage slot's component; the slot offers nothing yet.
#include "engine/scene/component.h"

namespace game {

class StageH1 : public engine::Component {
 public:
  void OnFirstFrame() override {}
  void OnFrame() override {}
};

}  // namespace game
