#pragma once
// Builds each guest's order burger under "HamburgerManager": a holder "Burger" whose child 0 is
// the empty picture holder "OriginalBurger" and whose children 1.. are one order piece per
// ordered topping, named like the assembly pieces so the recipe check can compare by name.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "game/core/data_collection.h"

namespace engine {
class Node;
class TypeRegistry;
}  // namespace engine

namespace game {

class HamburgerCreate : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "HamburgerCreate";
  // Resource path of the holder template (an object without children), set in the scene.
  std::string _obj = "Prefabs/Hamburger_Recipe_Ingredient/Holder";

  void OnCreate() override;  // loads the template table

  // Starts a new, inactive order burger under this object and returns it.
  engine::Node* ParentObjectCreate();
  // Adds the picture holder as child 0 of the latest order burger.
  void OriginalObjectCreate();
  // Adds one order piece; a topping outside 0..13 adds nothing. orderLayer has no effect.
  void CreateRecipeHamburger(DataCollection::EIngredientNumber topping, int orderLayer = 0);
  void LoadRecipe();

  [[nodiscard]] engine::Node* ParentObj() const { return _parentObj.Get(); }

 private:
  friend void RegisterGuestsTypes(engine::TypeRegistry& registry);

  std::array<const nlohmann::json*, DataCollection::kIngredientCount> _recipeTemplates{};  // owned by Resources
  engine::NodeRef _parentObj;
  engine::NodeRef _originalObj;
};

}  // namespace game
