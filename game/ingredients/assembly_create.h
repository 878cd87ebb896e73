#pragma once
// The player's burger as a real pile: one stack parent "AssemblyCollection" per order under
// "AssemblyManager", child 0 the bottom bun, then a falling piece per press, last the top bun.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "game/core/data_collection.h"

namespace engine {
class Node;
class TypeRegistry;
}  // namespace engine

namespace game {

class AssemblyCreate : public engine::Component {
 public:
  static constexpr const char* kTypeName = "AssemblyCreate";
  // Piece templates, by ingredient number (13 is the bottom bun).
  static constexpr std::array<const char*, DataCollection::kIngredientCount> kAssemblyPaths = {
      "Prefabs/Ingredient_Recipe/Assembly_Bread_Up",    "Prefabs/Ingredient_Recipe/Assembly_Lettuce",
      "Prefabs/Ingredient_Recipe/Assembly_Patty",       "Prefabs/Ingredient_Recipe/Assembly_BBQ",
      "Prefabs/Ingredient_Recipe/Assembly_Cheese",      "Prefabs/Ingredient_Recipe/Assembly_Egg",
      "Prefabs/Ingredient_Recipe/Assembly_Bacon",       "Prefabs/Ingredient_Recipe/Assembly_Ketchup",
      "Prefabs/Ingredient_Recipe/Assembly_Mustard",     "Prefabs/Ingredient_Recipe/Assembly_Mayonnaise",
      "Prefabs/Ingredient_Recipe/Assembly_Onion",       "Prefabs/Ingredient_Recipe/Assembly_Tomato",
      "Prefabs/Ingredient_Recipe/Assembly_Cucumberpng", "Prefabs/Ingredient_Recipe/Assembly_Bread_Down"};
  // Gap kept between a new piece and the newest one when the pile has outgrown the drop
  // column, and under the top bun, which is always set straight onto the pile.
  static constexpr float kDropClearance = 0.02f;
  static constexpr float kBottomBunY = -1.6f;

  // Resource path of the stack-parent template (an empty object), set in the scene.
  std::string _obj = "Prefabs/Ingredient_Recipe/AssemblyCollection";

  void OnCreate() override;

  [[nodiscard]] engine::Node* ParentObject() const { return _parentObj.Get(); }
  void ParentObject(engine::Node* parent);

  void ParentObjectCreate();
  engine::Node* ParentObjectCreateReturn();
  void BreadDownCreate(float gravity, engine::Vec2 pos);
  void AssemblyChildCreate(std::string_view name, float gravity, float posY, int layer, int listIngredient);
  void LoadtAssembly();

 private:
  friend void RegisterIngredientsTypes(engine::TypeRegistry& registry);

  // A piece from template `index` under the current stack, named, placed and weighted.
  engine::Node* MakePiece(int index, std::string_view name, engine::Vec2 pos, float gravity, int layer);

  std::array<const nlohmann::json*, DataCollection::kIngredientCount> _assemblyTemplates{};  // owned by Resources
  engine::NodeRef _parentObj;
  float _posX = -1.54f;
};

}  // namespace game
