#include "game/ingredients/assembly_create.h"

#include <cmath>

#include "engine/draw/sprite_renderer.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/resources/resources.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/ingredient_table.h"
#include "game/core/ingredient_templates.h"
#include "game/core/play_state.h"
#include "game/ingredients/hamburger_recipe_script.h"

namespace game {

namespace {
constexpr int kBottomBun = static_cast<int>(DataCollection::EIngredientNumber::BREAD_DOWN);
constexpr int kTopBun = static_cast<int>(DataCollection::EIngredientNumber::BREAD);

float HalfHeight(const engine::Node& piece) {
  const auto* box = piece.GetComponent<engine::BoxCollider2D>();
  return box != nullptr ? 0.5f * box->Size().y * std::abs(piece.WorldScale().y) : 0.0f;
}
}  // namespace

void AssemblyCreate::OnCreate() { LoadtAssembly(); }

void AssemblyCreate::LoadtAssembly() {
  _assemblyTemplates = LoadIngredientTemplates(GetWorld(), &IngredientRow::assemblyTemplate);
}

void AssemblyCreate::ParentObject(engine::Node* parent) {
  _parentObj = parent != nullptr ? parent->Ref() : engine::NodeRef{};
}

void AssemblyCreate::ParentObjectCreate() { ParentObjectCreateReturn(); }

engine::Node* AssemblyCreate::ParentObjectCreateReturn() {
  engine::Resources* resources = GetWorld().GetServices().resources;
  const nlohmann::json* holder = resources != nullptr ? resources->LoadJson(_obj) : nullptr;
  engine::Node& parent = holder != nullptr ? GetWorld().Instantiate(*holder, &GetNode(), _obj)
                                           : GetWorld().CreateNode("AssemblyCollection", &GetNode());
  parent.SetLocalPosition({0.0f, 0.5f});
  parent.name = "AssemblyCollection";
  parent.SetActive(true);
  _parentObj = parent.Ref();
  BreadDownCreate(1.0f, {_posX, kBottomBunY});
  return &parent;
}

engine::Node* AssemblyCreate::MakePiece(int index, engine::Vec2 pos, float gravity, int layer) {
  engine::Node* parent = _parentObj.Get();
  const auto i = static_cast<std::size_t>(index);
  const nlohmann::json* piece = _assemblyTemplates[i];
  if (parent == nullptr || piece == nullptr) return nullptr;
  // Placed before the body exists would be ideal; setting the world position right after
  // creation teleports the fresh body, which is the same for a piece that has not moved yet.
  engine::Node& node = GetWorld().Instantiate(*piece, parent, std::string(kIngredients[i].assemblyTemplate));
  node.name = std::string(kIngredients[i].name);
  node.SetWorldPosition(pos);
  if (auto* body = node.GetComponent<engine::RigidBody2D>()) body->SetGravityScale(gravity);
  if (engine::Node* picture = node.Child(0))
    if (auto* sprite = picture->GetComponent<engine::SpriteRenderer>()) sprite->SetOrderInLayer(layer);
  return &node;
}

void AssemblyCreate::BreadDownCreate(float gravity, engine::Vec2 pos) { MakePiece(kBottomBun, pos, gravity, 0); }

void AssemblyCreate::AssemblyChildCreate(DataCollection::EIngredientNumber ingredient, float gravity, float posY,
                                         int layer) {
  const int index = static_cast<int>(ingredient);
  if (!IsIngredientNumber(index) || index == kBottomBun) return;
  engine::Node* parent = _parentObj.Get();
  if (parent == nullptr) return;
  const engine::Node* newest = parent->ChildCount() > 0 ? parent->Child(parent->ChildCount() - 1) : nullptr;
  engine::Node* node = MakePiece(index, {_posX, posY}, gravity, layer);
  if (node == nullptr) return;
  // Our pieces are thicker than the column rises per press, so a tall pile would overtake the
  // drop height; a piece is never dropped into the newest one, or the solver would shove it
  // out sideways or below and the burger would fall apart. The top bun goes straight onto the
  // pile, just clear of the newest piece wherever the pile has settled (measured in the world,
  // like every drop height): the served burger flies off at once, with no time for it to fall.
  if (newest != nullptr) {
    const float clear = newest->WorldPosition().y + HalfHeight(*newest) + HalfHeight(*node) + kDropClearance;
    if (index == kTopBun || posY < clear) node->SetWorldPosition({_posX, clear});
  }
  auto* recipe = node->GetComponent<HamburgerRecipeScript>();
  PlayState* manager = PlayStateOf(GetWorld());
  // The catalogue holds the ingredients in number order.
  if (recipe != nullptr && static_cast<std::size_t>(index) < manager->_listIngredient.size()) {
    const STIngredientData& data = manager->_listIngredient[static_cast<std::size_t>(index)];
    recipe->_ingredientData._id = data._id;
    recipe->_ingredientData._name = data._name;
    recipe->_ingredientData._money = data._money;
  }
}

}  // namespace game
