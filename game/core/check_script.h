#pragma once
// A marker component with no behaviour: scenes attach it where a tool or test wants to find
// an object by type.
#include "engine/scene/component.h"

namespace game {

class CheckScript : public engine::Component {};

}  // namespace game
