/*
 * Assembles an order burger step by step from JSON templates. The table of piece templates is
 * loaded on creation; ParentObjectCreate then makes a holder and remembers it, and the two other
 * builders attach to whichever holder was remembered last. OriginalObjectCreate has to run before
 * the first CreateRecipeHamburger, because the picture holder is expected at child 0 with the
 * pieces after it.
 */
#include "game/guests/hamburger_create.h"

#include "engine/draw/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/ingredient_table.h"
#include "game/core/ingredient_templates.h"
#include "game/guests/hamburger_script.h"

namespace game {

namespace {
// The order pictures sit on the order bubble, whose canvas draws at order 1 of the UI layer.
constexpr int kOrderPictureOrder = 2;
}  // namespace

void HamburgerCreate::OnCreate() { LoadRecipe(); }

void HamburgerCreate::LoadRecipe() {
  _recipeTemplates = LoadIngredientTemplates(GetWorld(), &IngredientRow::orderTemplate);
}

namespace {
// Falls back to a bare node when the resource service or the template is missing, so callers
// always get a node to build on.
engine::Node& MakeHolder(engine::World& world, const std::string& path, engine::Node& parent) {
  engine::Resources* resources = world.GetServices().resources;
  const nlohmann::json* holder = resources != nullptr ? resources->LoadJson(path) : nullptr;
  return holder != nullptr ? world.Instantiate(*holder, &parent, path) : world.CreateNode("Burger", &parent);
}
}  // namespace

engine::Node* HamburgerCreate::ParentObjectCreate() {
  engine::Node& burger = MakeHolder(GetWorld(), _obj, GetNode());
  burger.SetActive(false);
  // Runs its creation and layout only when the hub first shows this order.
  burger.AddComponent<HamburgerScript>();
  burger.name = "Burger";
  _parentObj = burger.Ref();
  return &burger;
}

void HamburgerCreate::OriginalObjectCreate() {
  engine::Node* burger = _parentObj.Get();
  if (burger == nullptr) return;
  engine::Node& original = MakeHolder(GetWorld(), _obj, *burger);
  original.SetLocalScale({0.5f, 0.5f});
  original.name = "OriginalBurger";
  _originalObj = original.Ref();
}

void HamburgerCreate::CreateRecipeHamburger(DataCollection::EIngredientNumber topping, int /*orderLayer*/) {
  engine::Node* burger = _parentObj.Get();
  if (!IsIngredientNumber(static_cast<int>(topping)) || burger == nullptr) return;
  const nlohmann::json* piece = _recipeTemplates[static_cast<std::size_t>(topping)];
  // An ingredient without a template adds no piece, so the order has one child fewer and later
  // pieces move up an index.
  if (piece == nullptr) return;
  const IngredientRow& row = Ingredient(topping);
  engine::Node& node = GetWorld().Instantiate(*piece, burger, std::string(row.orderTemplate));
  // HamburgerScript reads the topping kind from this name, so it has to be the table's name,
  // whatever the template is called.
  node.name = std::string(row.name);
  if (engine::Node* picture = node.Child(0))
    if (auto* sprite = picture->GetComponent<engine::SpriteRenderer>()) sprite->SetOrderInLayer(kOrderPictureOrder);
}

}  // namespace game
