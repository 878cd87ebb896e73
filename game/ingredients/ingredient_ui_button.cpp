#include "game/ingredients/ingredient_ui_button.h"

#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "game/core/stage_manager.h"
#include "game/ingredients/ingredient_ui_button_script.h"

namespace game {

namespace {
constexpr engine::Vec2 kOutOfView{-800.0f, -800.0f};

bool SamePlace(engine::Vec2 a, engine::Vec2 b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; }

void SetChildActive(engine::Node& barrel, const char* child, bool active) {
  if (engine::Node* part = barrel.FindChild(child)) part->SetActive(active);
}
bool ChildActive(const engine::Node& barrel, const char* child) {
  const engine::Node* part = barrel.FindChild(child);
  return part != nullptr && part->ActiveSelf();
}
}  // namespace

void IngredientUiButton::OnCreate() {
  _lUiButtonObj.clear();
}

void IngredientUiButton::OnFirstFrame() {
  // The slot marks are read here rather than at creation: the children's rectangles place
  // themselves when they are created, which is after this parent's creation.
  _transform = {};
  for (int k = 0; k < kSlots; ++k)
    if (engine::Node* mark = GetNode().Child(static_cast<std::size_t>(k) + 1)) _transform[static_cast<std::size_t>(k)] = mark->LocalPosition();
  IngredientRecipe();
}

void IngredientUiButton::IngredientRecipe() {
  engine::Node& row = GetNode();
  const StageManager* stage = StageManager::GetInstance(GetWorld());
  for (DataCollection::EIngredientNumber wanted : stage->_ingredientList)
    for (std::size_t c = 1; c < row.ChildCount(); ++c) {
      const auto* script = row.Child(c)->GetComponent<IngredientUiButtonScript>();
      if (script != nullptr && script->_ingredientNumber == wanted) _lUiButtonObj.push_back(row.Child(c)->Ref());
    }
  for (std::size_t c = 1; c < row.ChildCount(); ++c) row.Child(c)->SetLocalPosition(kOutOfView);
  for (std::size_t k = 0; k < _lUiButtonObj.size(); ++k) {
    engine::Node* barrel = _lUiButtonObj[k].Get();
    if (barrel == nullptr) continue;
    barrel->SetLocalPosition(k < _transform.size() ? _transform[k] : engine::Vec2{});
    SetChildActive(*barrel, "Open", true);
  }
  // Closed barrels fill the free slots so the shelf never looks half empty.
  for (std::size_t k = _lUiButtonObj.size(); k < static_cast<std::size_t>(kSlots); ++k) {
    for (std::size_t c = 1; c < row.ChildCount(); ++c) {
      engine::Node& barrel = *row.Child(c);
      if (barrel.FindChild("Close") == nullptr || ChildActive(barrel, "Close") || ChildActive(barrel, "Open")) continue;
      SetChildActive(barrel, "Close", true);
      barrel.SetLocalPosition(_transform[k]);
      break;
    }
  }
  _lUiButtonObj.clear();
}

engine::Node* IngredientUiButton::BarrelInSlot(int k) const {
  if (k < 0 || k >= kSlots) return nullptr;
  const engine::Node& row = GetNode();
  for (std::size_t c = 1; c < row.ChildCount(); ++c) {
    engine::Node& barrel = *row.Child(c);
    if (barrel.ActiveSelf() && SamePlace(barrel.LocalPosition(), _transform[static_cast<std::size_t>(k)]) &&
        (ChildActive(barrel, "Open") || ChildActive(barrel, "Close")))
      return &barrel;
  }
  return nullptr;
}

void IngredientUiButton::OnFrame() {
  const engine::Input* input = GetWorld().GetServices().input;
  if (input == nullptr) return;
  // Desktop: keys 1 to 6 press the open barrel standing in that slot, through its button, so a
  // closed or lidded barrel stays as dead as it is to a tap.
  for (int k = 0; k < kSlots; ++k) {
    if (!input->KeyWentDown('1' + k)) continue;
    engine::Node* barrel = BarrelInSlot(k);
    engine::Node* open = barrel != nullptr ? barrel->FindChild("Open") : nullptr;
    if (open == nullptr || !open->ActiveInHierarchy()) continue;
    if (auto* button = open->GetComponent<engine::Button>()) (void)button->Click();
  }
}

}  // namespace game
