#include "game/ingredients/ingredient_ui_button.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/core/stage_phase.h"
#include "game/core/stage_state.h"
#include "game/ingredients/ingredient_gimmick_script.h"
#include "game/ingredients/ingredient_ui_button_script.h"
#include "game/ingredients/scene_lookup.h"
#include "game/pad/pad_layout.h"

namespace game {

namespace {
constexpr engine::Vec2 kOutOfView{-800.0f, -800.0f};

bool SamePlace(engine::Vec2 a, engine::Vec2 b) { return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f; }

void SetChildActive(engine::Node& barrel, std::string_view child, bool active) {
  if (engine::Node* part = barrel.FindChild(child)) part->SetActive(active);
}
bool ChildActive(const engine::Node& barrel, std::string_view child) {
  const engine::Node* part = barrel.FindChild(child);
  return part != nullptr && part->ActiveSelf();
}

bool Inside(const engine::Node& barrel, engine::Vec2 point) {
  const auto* rect = barrel.GetComponent<engine::RectTransform>();
  if (rect == nullptr) return false;
  const auto corners = rect->WorldCorners();
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const engine::Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return point.x >= x0 && point.x <= x1 && point.y >= y0 && point.y <= y1;
}

// What a key press on this barrel reaches, as a tap on its middle would: nothing under a lid,
// the topmost decoy laid over it, else its own open button.
engine::Node* PressedThrough(engine::World& world, engine::Node& barrel, engine::Node& open) {
  if (const engine::Node* lids = world.Find(kBarrelLids.Name()))
    for (const auto& slot : lids->Children()) {
      const engine::Node* lid = slot->FindChild(kLid.Name());
      if (lid != nullptr && lid->ActiveInHierarchy() && Inside(barrel, lid->WorldPosition())) return nullptr;
    }
  if (const engine::Node* decoys = world.Find(kDecoyBarrels.Name()))
    for (std::size_t i = decoys->ChildCount(); i-- > 0;) {
      engine::Node* decoy = decoys->Child(i);
      engine::Node* decoyOpen = decoy->FindChild(kBarrelOpen.Name());
      if (decoy->ActiveSelf() && decoyOpen != nullptr && decoyOpen->ActiveInHierarchy() &&
          Inside(barrel, decoy->WorldPosition()))
        return decoyOpen;
    }
  return &open;
}
}  // namespace

void IngredientUiButton::OnCreate() {
  _lUiButtonObj.clear();
  _guestGimmick = FindComponentOn<IngredientGimmickScript>(GetWorld(), kDecoyBarrels);
}

void IngredientUiButton::OnFirstFrame() {
  // The slot marks are read here rather than at creation: the children's rectangles place
  // themselves when they are created, which is after this parent's creation.
  _transform = {};
  for (int k = 0; k < kSlots; ++k)
    if (engine::Node* mark = GetNode().Child(static_cast<std::size_t>(k) + 1))
      _transform[static_cast<std::size_t>(k)] = mark->LocalPosition();
  IngredientRecipe();
}

void IngredientUiButton::IngredientRecipe() {
  engine::Node& row = GetNode();
  const StageState* stage = StageStateOf(GetWorld());
  if (_guestGimmick.Get() == nullptr)
    _guestGimmick = FindComponentOn<IngredientGimmickScript>(GetWorld(), kDecoyBarrels);
  IngredientGimmickScript* gimmick = _guestGimmick.Get();
  for (DataCollection::EIngredientNumber wanted : stage->_ingredientList)
    for (std::size_t c = 1; c < row.ChildCount(); ++c) {
      const auto* script = row.Child(c)->GetComponent<IngredientUiButtonScript>();
      if (script == nullptr || script->_ingredientNumber != wanted) continue;
      _lUiButtonObj.push_back(row.Child(c)->Ref());
      if (gimmick != nullptr) {
        gimmick->_ingredientButtonObj.push_back(row.Child(c)->Ref());
        gimmick->_ingredientNotButtonObj.push_back(row.Child(c)->Ref());
      }
    }
  for (std::size_t c = 1; c < row.ChildCount(); ++c) row.Child(c)->SetLocalPosition(kOutOfView);
  for (std::size_t k = 0; k < _lUiButtonObj.size(); ++k) {
    engine::Node* barrel = _lUiButtonObj[k].Get();
    if (barrel == nullptr) continue;
    barrel->SetLocalPosition(k < _transform.size() ? _transform[k] : engine::Vec2{});
    SetChildActive(*barrel, kBarrelOpen.Name(), true);
  }
  // Closed barrels fill the free slots so the shelf never looks half empty.
  for (std::size_t k = _lUiButtonObj.size(); k < static_cast<std::size_t>(kSlots); ++k) {
    for (std::size_t c = 1; c < row.ChildCount(); ++c) {
      engine::Node& barrel = *row.Child(c);
      if (barrel.FindChild(kBarrelClosed.Name()) == nullptr || ChildActive(barrel, kBarrelClosed.Name()) ||
          ChildActive(barrel, kBarrelOpen.Name()))
        continue;
      SetChildActive(barrel, kBarrelClosed.Name(), true);
      barrel.SetLocalPosition(_transform[k]);
      if (gimmick != nullptr) gimmick->_ingredientNotButtonObj.push_back(barrel.Ref());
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
        (ChildActive(barrel, kBarrelOpen.Name()) || ChildActive(barrel, kBarrelClosed.Name())))
      return &barrel;
  }
  return nullptr;
}

void IngredientUiButton::OnFrame() {
  const engine::Input* input = GetWorld().GetServices().input;
  if (input == nullptr || (!input->AnyKeyWentDown() && !input->Pad().AnyWentDown())) return;
  // A key stands for a tap: nothing under the tutorial, a first-time hint, the pause menu or the
  // result, nor once the stage is left.
  if (!CounterTakesInput(GetWorld())) return;
  // Desktop: keys 1 to 6 (and the pad's barrel buttons) press the open barrel standing in that
  // slot, through its button, so a closed or lidded barrel stays as dead as it is to a tap and a
  // decoy on it is what is pressed.
  for (int k = 0; k < kSlots; ++k) {
    if (!input->KeyWentDown('1' + k) && !PadAsks(*input, PadAction::Barrel, k)) continue;
    engine::Node* barrel = BarrelInSlot(k);
    engine::Node* open = barrel != nullptr ? barrel->FindChild(kBarrelOpen.Name()) : nullptr;
    if (open == nullptr || !open->ActiveInHierarchy()) continue;
    engine::Node* pressed = PressedThrough(GetWorld(), *barrel, *open);
    if (auto* button = pressed != nullptr ? pressed->GetComponent<engine::Button>() : nullptr) (void)button->Click();
  }
}

}  // namespace game
