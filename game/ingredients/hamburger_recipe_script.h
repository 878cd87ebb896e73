#pragma once
// On every assembly piece: its catalogue record (the recipe check reads the price), and the move
// of its child 1 to the served-stack layer before the stack flies off.
#include <string_view>

#include "engine/scene/component.h"
#include "game/core/data_collection.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class HamburgerRecipeScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "HamburgerRecipeScript";
  static constexpr int kServedLayer = 9;

  STIngredientData _ingredientData;

  void ChangeObjectLayer();
};

}  // namespace game
