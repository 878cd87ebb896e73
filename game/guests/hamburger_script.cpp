/*
 * Turns an order burger's pieces into the order display each time the burger is enabled. OnCreate
 * collects the slot positions and the other components first, then OnEnable passes the pieces one
 * by one to RecipeInspection, which merges repeats of a topping and passes label and running count
 * on to IngredientManager. The per-kind counters live only for that one pass. The remaining
 * methods end the order, on a time-out or after a serve, or animate the stack and the picture
 * holder.
 */
#include "game/guests/hamburger_script.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/ingredient_table.h"
#include "game/guests/guest_manager.h"
#include "game/guests/guest_script.h"
#include "game/guests/hamburger_manager.h"
#include "game/ingredients/assembly_manager.h"
#include "game/ingredients/count_label.h"
#include "game/ingredients/ingredient_manager.h"
#include "game/ingredients/ingredient_recipe.h"
#include "game/ingredients/scene_lookup.h"
#include "game/progress/result_script.h"

namespace game {

namespace {
// Out of sight: fever orders are never displayed.
constexpr engine::Vec2 kHiddenPlace{100.0f, 100.0f};

// Slot i holds the order's i-th ingredient; count label i + 1 shows how many of it.
BUNSTACK_SCENE_LOOKUP(kFirstSlot, kInGame, "RecipePosition/Slot_0", 0);
BUNSTACK_SCENE_LOOKUP(kLastSlot, kInGame, "RecipePosition/Slot_5", 5);
BUNSTACK_SCENE_LOOKUP(kLastCount, kInGame, "RecipeUICanvas/Count_6", 6);

}  // namespace

void HamburgerScript::OnCreate() {
  engine::World& world = GetWorld();
  _recipePos.clear();
  // Positions are copied once in child order, so index i is slot i; slots moved later are not
  // followed.
  if (const engine::Node* slots = world.Find(kOrderSlots.Name()))
    for (const auto& slot : slots->Children()) _recipePos.push_back(slot->WorldPosition());
  _ingredientM = FindComponentOn<IngredientManager>(world, kIngredientManagerObject);
  if (engine::Node* parent = GetNode().Parent()) _hamburgerM = RefTo(parent->GetComponent<HamburgerManager>());
  _guestM = FindComponentOn<GuestManager>(world, kGuestManagerObject);
  _ingredientRecipe = FindComponentOn<IngredientRecipe>(world, kIngredientRecipeObject);
  _result = FindComponentOn<ResultScript>(world, kOptionCanvas);
  _assemblyM = FindComponentOn<AssemblyManager>(world, kAssemblyManagerObject);
  _finishedBurger1Obj = RefToNode(GetNode().Child(0));
  _recipeUICanvas = RefToNode(world.Find(kOrderLabels.Name()));
  RecipeInspectionReset();
}

GuestManager* HamburgerScript::Guests() const { return _guestM.Get(); }

void HamburgerScript::OnEnable() {
  // A missing guest manager counts as no fever, so the order is still laid out.
  const GuestManager* guests = Guests();
  const bool fever = guests != nullptr && guests->Fever();
  engine::Node& burger = GetNode();
  // Starts at 1 because child 0 is the picture holder, not a topping.
  for (std::size_t i = 1; i < burger.ChildCount(); ++i) {
    engine::Node& piece = *burger.Child(i);
    if (engine::Node* picture = piece.Child(0)) picture->SetLocalScale({0.5f, 0.5f});
    if (fever) {
      piece.SetLocalPosition(kHiddenPlace);
      continue;
    }
    const std::string name = piece.name;
    RecipeInspection(RecipeName(name), static_cast<int>(i), name);
  }
  // Without this, enabling the burger again would add to the old counts and start past the slots
  // already used.
  if (!fever) RecipeInspectionReset();
}

int HamburgerScript::KindOf(const std::string& name) { return ToppingKindOf(name); }

// Maps the -1 of a non-topping to 0, so the result can index the per-kind arrays.
int HamburgerScript::RecipeName(const std::string& name) const {
  const int kind = KindOf(name);
  return kind >= 0 ? kind : 0;
}

// Example: pieces of kinds 3, 5, 3 give slot 0 with label 1, then slot 1 with label 2; the third
// piece takes no slot, raises label 1 to 2 and hides its own picture.
void HamburgerScript::RecipeInspection(int ingredientNumber, int i, const std::string& name) {
  if (ingredientNumber < 0 || ingredientNumber >= kToppingKinds) return;
  const auto n = static_cast<std::size_t>(ingredientNumber);
  engine::Node* canvas = _recipeUICanvas.Get();
  if (_bIngredient[n]) {
    _nIngredient[n] += 1;
    if (canvas != nullptr) ShowCountLeft(canvas->Child(static_cast<std::size_t>(_nTempTextNumber[n])), _nIngredient[n]);
    // The kind's first piece and its count label stand for this one: it stays in the order
    // (the recipe check counts pieces by name) but its picture is not drawn.
    if (engine::Node* piece = GetNode().Child(static_cast<std::size_t>(i)))
      if (engine::Node* picture = piece->Child(0)) picture->SetActive(false);
  } else {
    _bIngredient[n] = true;
    _nIngredient[n] += 1;
    engine::Node* piece = GetNode().Child(static_cast<std::size_t>(i));
    // With more kinds than slots, the extra piece keeps its present position, but its count is
    // still kept and passed on.
    if (piece != nullptr && static_cast<std::size_t>(_recipePosIndex) < _recipePos.size())
      piece->SetWorldPosition(_recipePos[static_cast<std::size_t>(_recipePosIndex)]);
    // Remembered per kind so that a later repeat finds the label its first piece was given.
    _nTempTextNumber[n] = _recipePosIndex + 1;
    _recipePosIndex += 1;
    engine::Node* label = canvas != nullptr ? canvas->Child(static_cast<std::size_t>(_nTempTextNumber[n])) : nullptr;
    if (label != nullptr) {
      label->SetActive(true);
      ShowCountLeft(label, _nIngredient[n]);
    }
    RecipeNameObj(name, label);
  }
  // Runs for first pieces and repeats alike, so picking ends up with the full total: two of a kind
  // send 1, then 2.
  RecipeNameNumber(name, _nIngredient[n]);
}

// Only called for a kind's first piece; repeats share the label already handed over.
void HamburgerScript::RecipeNameObj(const std::string& name, engine::Node* obj) {
  const int kind = KindOf(name);
  IngredientManager* picking = _ingredientM.Get();
  if (kind < 0 || picking == nullptr) return;
  picking->_textObj[static_cast<std::size_t>(kind)] = RefToNode(obj);
}

void HamburgerScript::RecipeNameNumber(const std::string& name, int number) {
  const int kind = KindOf(name);
  IngredientManager* picking = _ingredientM.Get();
  if (kind < 0 || picking == nullptr) return;
  picking->_textNumber[static_cast<std::size_t>(kind)] = number;
}

void HamburgerScript::RecipeInspectionReset() {
  _nIngredient = {};
  _bIngredient = {};
  _nTempTextNumber = {};
  _recipePosIndex = 0;
}

// In a fever the guest's look stays as it is and no complaint is recorded; the stack, the recipe
// state and this burger are cleared either way.
void HamburgerScript::S_GuestTimeOut() {
  GuestManager* guests = Guests();
  const bool fever = guests != nullptr && guests->Fever();
  if (AssemblyManager* assembly = _assemblyM.Get()) assembly->ParentObjActiveTrueAndFalse(false);
  if (!fever && guests != nullptr) {
    if (engine::Node* guest = guests->_guestObj.Get()) {
      if (engine::Node* mid = guest->FindChild(kGuestLooks)) {
        if (engine::Node* waiting = mid->Child(0)) waiting->SetActive(false);
        if (engine::Node* displeased = mid->Child(2)) displeased->SetActive(true);
      }
      // Needs only the guest, so the complaint counts even when the looks holder is missing.
      if (ResultScript* result = _result.Get()) result->ComplainGuest(guest->name);
    }
  }
  if (IngredientRecipe* recipe = _ingredientRecipe.Get()) recipe->S_RecipeReset();
  GetNode().SetActive(false);
}

void HamburgerScript::S_ThisObjectActiveFalse() { GetNode().SetActive(false); }

void HamburgerScript::S_HamburgerGuestMove() { StartSequence("S_StartMove", S_StartMove()); }

void HamburgerScript::SpawnHamburger() { StartSequence("StartSpawnGuest", StartSpawnGuest()); }

// Squashes the assembled stack from height 0.5 in steps of 0.1, then clears the order. References
// are resolved again after each wait, since a node may be gone by then.
engine::Sequence HamburgerScript::S_StartMove() {
  AssemblyManager* assembly = _assemblyM.Get();
  engine::NodeRef stack = RefToNode(assembly != nullptr ? assembly->AssemblyParentObject() : nullptr);
  float h = _scaleY;
  while (h > 0.0f) {
    if (engine::Node* s = stack.Get()) s->SetLocalScale({1.0f, h});
    co_await engine::Wait(0.001f);
    h -= 0.1f;
  }
  // Repeated subtraction of 0.1 in floats may not land exactly on 0, so the final height is set
  // outright.
  if (engine::Node* s = stack.Get()) s->SetLocalScale({1.0f, 0.0f});
  if (AssemblyManager* holder = _assemblyM.Get()) holder->ParentObjActiveTrueAndFalse(false);
  if (IngredientRecipe* recipe = _ingredientRecipe.Get()) recipe->S_RecipeReset();
  GetNode().SetActive(false);
}

// Grows the picture holder evenly from 0 in steps of 0.05, about ten steps to reach 0.5.
engine::Sequence HamburgerScript::StartSpawnGuest() {
  float s = 0.0f;
  while (s < _scaleY) {
    if (engine::Node* original = _finishedBurger1Obj.Get()) original->SetLocalScale({s, s});
    co_await engine::Wait(0.01f);
    s += 0.05f;
  }
  // The loop stops before showing the full size, so this sets it, with width and height taken
  // separately.
  if (engine::Node* original = _finishedBurger1Obj.Get()) original->SetLocalScale({_scaleX, _scaleY});
}

}  // namespace game
