/*
 * Turns a decoy's node name into a topping kind, the kind into a manager operation, and runs that
 * operation on each click of the button.
 */
#include "game/ingredients/templates_ui_button.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/core/ingredient_table.h"
#include "game/ingredients/ingredient_manager.h"
#include "game/ingredients/scene_lookup.h"

namespace game {

void TemplatesUIButton::OnFirstFrame() {
  engine::World& world = GetWorld();
  engine::ComponentRef<IngredientManager> picking = FindComponentOn<IngredientManager>(world, kIngredientManagerObject);
  engine::Node* open = GetNode().FindChild(kBarrelOpen.Name());
  const int kind = ToppingKindOf(GetNode().name);
  // A negative kind, or a missing open node, leaves the button unbound.
  if (kind >= 0 && open != nullptr)
    if (auto* button = open->GetComponent<engine::Button>()) {
      const IngredientManager::ButtonOperation op = IngredientManager::GimmickOperation(kind + kFirstTopping);
      // The listener keeps a component reference and resolves it at click time, so a click after
      // the manager is gone does nothing.
      button->AddListener([picking, op] {
        if (IngredientManager* manager = picking.Get()) (manager->*op)();
      });
    }
  if (engine::Node* image = open != nullptr ? open->FindChild(kBarrelPicture.Name()) : nullptr) {
    const int x = world.GetRandom().Range(-60, 60);
    const int y = world.GetRandom().Range(-20, 25);
    image->SetLocalPosition({static_cast<float>(x), static_cast<float>(y)});
  }
}

}  // namespace game
