#pragma once
// A marker for the title scene's loading object; it has no behaviour.
#include <string_view>

#include "engine/scene/component.h"

namespace game {

class LodingManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "LodingManager";
};

}  // namespace game
