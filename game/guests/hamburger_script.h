#pragma once
// On every order burger ("Burger"): when first shown it lays the order out as the order display
// (one picture per topping kind in the next free slot, with a count label) and hands the labels
// and counts to ingredient picking, which counts them down. Also the order's time-out.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "game/core/ingredient_table.h"

namespace engine {
class Node;
}  // namespace engine

namespace game {

class HamburgerManager;
class GuestManager;
class IngredientRecipe;
class ResultScript;
class AssemblyManager;
class IngredientManager;

class HamburgerScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "HamburgerScript";
  static constexpr int kToppingKinds = kToppingCount;

  void OnCreate() override;
  void OnEnable() override;  // the order layout

  // Topping kind (ingredient number - 1) of a piece name; 0 for anything else.
  [[nodiscard]] int RecipeName(const std::string& name) const;
  void RecipeInspection(int ingredientNumber, int i, const std::string& name);
  void RecipeNameObj(const std::string& name, engine::Node* obj);
  void RecipeNameNumber(const std::string& name, int number);
  void RecipeInspectionReset();
  void S_GuestTimeOut();
  void S_ThisObjectActiveFalse();
  void S_HamburgerGuestMove();
  void SpawnHamburger();
  engine::Sequence S_StartMove();
  engine::Sequence StartSpawnGuest();

 private:
  [[nodiscard]] static int KindOf(const std::string& name);  // -1 for a non-topping
  [[nodiscard]] GuestManager* Guests() const;

  float _scaleX = 0.5f;
  float _scaleY = 0.5f;
  std::vector<engine::Vec2> _recipePos;
  engine::NodeRef _finishedBurger1Obj;
  engine::ComponentRef<HamburgerManager> _hamburgerM;
  engine::ComponentRef<GuestManager> _guestM;
  engine::ComponentRef<IngredientRecipe> _ingredientRecipe;
  engine::ComponentRef<ResultScript> _result;
  engine::ComponentRef<AssemblyManager> _assemblyM;
  engine::ComponentRef<IngredientManager> _ingredientM;
  engine::NodeRef _recipeUICanvas;
  std::array<int, kToppingKinds> _nIngredient{};
  std::array<bool, kToppingKinds> _bIngredient{};
  int _recipePosIndex = 0;
  std::array<int, kToppingKinds> _nTempTextNumber{};
};

}  // namespace game
