#pragma once
// The hidden stage slot's component; the slot offers nothing yet.
#include <string_view>

#include "engine/scene/component.h"

namespace game {

class StageH1 : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "StageH1";
  void OnFirstFrame() override {}
  void OnFrame() override {}
};

}  // namespace game
