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
  static constexpr std::string_view kTypeName = "AssemblyCreate";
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
  // Drops one piece of `ingredient`, named after it and carrying its catalogue record; the
  // bottom bun and numbers outside the table add nothing.
  void AssemblyChildCreate(DataCollection::EIngredientNumber ingredient, float gravity, float posY, int layer);
  void LoadtAssembly();

 private:
  friend void RegisterIngredientsTypes(engine::TypeRegistry& registry);

  // A piece of ingredient `index` under the current stack, named, placed and weighted.
  engine::Node* MakePiece(int index, engine::Vec2 pos, float gravity, int layer);

  std::array<const nlohmann::json*, DataCollection::kIngredientCount> _assemblyTemplates{};  // owned by Resources
  engine::NodeRef _parentObj;
  float _posX = -1.54f;
};

}  // namespace game
