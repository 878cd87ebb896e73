#pragma once
// On the barrel-button templates (decoys): binds "Open" to the topping's gimmick operation and
// nudges its picture by a small random offset so decoys do not look stamped.
#include <string_view>

#include "engine/scene/component.h"

namespace game {

class TemplatesUIButton : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TemplatesUIButton";

  void OnFirstFrame() override;
};

}  // namespace game
