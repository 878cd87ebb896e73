#pragma once
// A marker for the title scene's loading object; it has no behaviour.
#include "engine/scene/component.h"

namespace game {

class LodingManager : public engine::Component {};

}  // namespace game
