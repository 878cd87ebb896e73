/*
 * Gives a barrel its ingredient number from its object name at creation, then on the first frame
 * connects its open button to the matching IngredientManager operation.
 */
#include "game/ingredients/ingredient_ui_button_script.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/core/ingredient_table.h"
#include "game/ingredients/ingredient_manager.h"
#include "game/ingredients/scene_lookup.h"
#include "game/ingredients/templates_ui_button.h"

namespace game {

void IngredientUiButtonScript::OnCreate() {
  const int kind = ToppingKindOf(GetNode().name);
  // A name that is no topping yields -1 and leaves the number at its default.
  if (kind >= 0) _ingredientNumber = static_cast<DataCollection::EIngredientNumber>(kind + kFirstTopping);
}

void IngredientUiButtonScript::OnFirstFrame() {
  // Barrels built from the decoy templates bind their gimmick operation themselves.
  if (GetNode().GetComponent<TemplatesUIButton>() != nullptr) return;
  engine::Node* open = GetNode().FindChild(kBarrelOpen.Name());
  auto* button = open != nullptr ? open->GetComponent<engine::Button>() : nullptr;
  // A button that already has calls is left alone; a second listener would make one press act
  // twice.
  if (button == nullptr || !button->Calls().empty()) return;
  const IngredientManager::ButtonOperation op = IngredientManager::PlainOperation(static_cast<int>(_ingredientNumber));
  if (op == nullptr) return;
  engine::ComponentRef<IngredientManager> picking =
      FindComponentOn<IngredientManager>(GetWorld(), kIngredientManagerObject);
  // The reference is resolved at press time, so a press does nothing once the manager is gone.
  button->AddListener([picking, op] {
    if (IngredientManager* manager = picking.Get()) (manager->*op)();
  });
}

}  // namespace game
