#pragma once
// A marker component with no behaviour: scenes attach it where a tool or test wants to find
// an object by type.
#include <string_view>

#include "engine/scene/component.h"

namespace game {

class CheckScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "CheckScript";
};

}  // namespace game
