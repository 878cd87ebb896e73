/*
 * Sets only child 1's layer; a piece without it stays unchanged.
 */
#include "game/ingredients/hamburger_recipe_script.h"

#include "engine/scene/node.h"

namespace game {

void HamburgerRecipeScript::ChangeObjectLayer() {
  if (engine::Node* part = GetNode().Child(1)) part->layer = kServedLayer;
}

}  // namespace game
