/*
 * Makes a press on a decoy barrel reach the picking component with that very decoy, and gives the
 * decoy's picture a random place, both set up once on the first frame.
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
  // The press names this decoy, so the one tapped is the one that goes.
  if (kind >= 0 && open != nullptr)
    if (auto* button = open->GetComponent<engine::Button>()) {
      // Both references are looked up again at press time, so a press after either object has gone
      // does nothing.
      button->AddListener([picking, decoy = GetNode().Ref()] {
        IngredientManager* manager = picking.Get();
        if (engine::Node* node = decoy.Get(); manager != nullptr && node != nullptr) manager->DecoyPressed(*node);
      });
    }
  if (engine::Node* image = open != nullptr ? open->FindChild(kBarrelPicture.Name()) : nullptr) {
    // The place is set outright, not added to, so the picture's position from the scene does not
    // survive.
    const int x = world.GetRandom().Range(-60, 60);
    const int y = world.GetRandom().Range(-20, 25);
    image->SetLocalPosition({static_cast<float>(x), static_cast<float>(y)});
  }
}

}  // namespace game
