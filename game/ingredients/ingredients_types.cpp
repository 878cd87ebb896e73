/*
 * Registers the ingredient components with the engine's type registry, along with the fields and
 * named operations that can be reached through it. Most entries are a plain type or a fixed list
 * of operations; the topping operations are generated from the ingredient table, and the recipe
 * data has its own JSON reader and writer.
 */
#include "game/ingredients/ingredients_types.h"

#include <string>

#include "engine/scene/type_registry.h"
#include "game/core/ingredient_table.h"
#include "game/ingredients/assembly_create.h"
#include "game/ingredients/assembly_manager.h"
#include "game/ingredients/hamburger_recipe_script.h"
#include "game/ingredients/ingredient_gimmick_script.h"
#include "game/ingredients/ingredient_manager.h"
#include "game/ingredients/ingredient_recipe.h"
#include "game/ingredients/ingredient_ui_button.h"
#include "game/ingredients/ingredient_ui_button_script.h"
#include "game/ingredients/templates_ui_button.h"

namespace game {

void RegisterIngredientsTypes(engine::TypeRegistry& registry) {
  // _ingredientData is a nested object, so it is handled by a pair of functions instead of a Field
  // entry. Reader and writer must use the same three keys, or a value written out would not be
  // read back.
  registry.Register<HamburgerRecipeScript>().Extra(
      [](HamburgerRecipeScript& s, const engine::Json& j) {
        // Without the object the component keeps the data it already has; with it, a missing key
        // falls back to 0 or an empty string.
        if (!j.contains("_ingredientData")) return;
        const engine::Json& d = j.at("_ingredientData");
        s._ingredientData._id = d.value("_id", 0);
        s._ingredientData._name = d.value("_name", std::string{});
        s._ingredientData._money = d.value("_money", 0);
      },
      [](const HamburgerRecipeScript& s, engine::Json& j) {
        j["_ingredientData"] = {
            {"_id", s._ingredientData._id}, {"_name", s._ingredientData._name}, {"_money", s._ingredientData._money}};
      });
  registry.Register<AssemblyCreate>().Field("_obj", &AssemblyCreate::_obj);
  registry.Register<AssemblyManager>();

  // The registration is kept in a variable because the loop below goes on adding operations to it.
  auto picking = registry.Register<IngredientManager>();
  picking.Field("_MaxDistance", &IngredientManager::_MaxDistance)
      .Operation("BreadButton", &IngredientManager::BreadButton);
  for (const IngredientRow& topping : kToppings) {
    // Copied into a std::string so that the suffixes can be appended; a row named Lettuce gives
    // LettuceButton and LettuceGimmickButton.
    const std::string name(topping.name);
    const int number = static_cast<int>(topping.number);
    picking.Operation(name + "Button", IngredientManager::PlainOperation(number));
    picking.Operation(name + "GimmickButton", IngredientManager::GimmickOperation(number));
  }

  // Operations are found by these strings, so renaming a method does not rename its operation.
  registry.Register<IngredientRecipe>()
      .Operation("SpeedTouchGameIngredientRecipeMove", &IngredientRecipe::SpeedTouchGameIngredientRecipeMove)
      .Operation("S_RecipeReset", &IngredientRecipe::S_RecipeReset);
  registry.Register<IngredientUiButton>().Operation("IngredientRecipe", &IngredientUiButton::IngredientRecipe);
  registry.Register<IngredientUiButtonScript>();
  registry.Register<TemplatesUIButton>();
  registry.Register<IngredientGimmickScript>()
      .Operation("GimmickToppingBarrelPosRot", &IngredientGimmickScript::GimmickToppingBarrelPosRot)
      .Operation("GimmickToppingLid", &IngredientGimmickScript::GimmickToppingLid)
      .Operation("GimmickToppingSelectText", &IngredientGimmickScript::GimmickToppingSelectText)
      .Operation("GimmickToppingPosAndLid", &IngredientGimmickScript::GimmickToppingPosAndLid)
      .Operation("GimmickToppingAll", &IngredientGimmickScript::GimmickToppingAll)
      .Operation("GimmickToppingLidAndSelect", &IngredientGimmickScript::GimmickToppingLidAndSelect);
}

}  // namespace game
