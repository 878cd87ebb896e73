#pragma once
// Judges the burger the player closed against the order of the guest at the counter: matched
// pieces by name, extras counted as over-topping, then judgment, points and the sale.
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace game {

class HamburgerManager;
class GuestManager;
class AssemblyCreate;
class PlayerScript;

class IngredientRecipe : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "IngredientRecipe";
  // Fever bonus only for stacks with at least this many children (three pieces between the buns).
  static constexpr int kFeverBonusChildren = 5;

  int _selectCount = 0;

  void OnCreate() override;

  void SpeedTouchGameIngredientRecipeMove();
  void S_RecipeReset();

 private:
  void SpeedTouchGameRecipeSort();
  void SpeedTouchGameCheck();
  PlayerScript* Player();

  engine::ComponentRef<HamburgerManager> _hamburgerM;
  engine::ComponentRef<GuestManager> _guestM;
  engine::ComponentRef<AssemblyCreate> _assemblyCreate;
  engine::ComponentRef<PlayerScript> _player;
  int _overToppingCount = 0;
};

}  // namespace game
