#pragma once
// The row of barrel buttons: puts the stage's ingredients in list order into the six barrel
// slots, closed barrels after them, and hands both to the gimmick tricks. Keys 1 to 6 (and the pad, pad_layout.h) press
// the barrel in that slot.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Node;
class TypeRegistry;
}  // namespace engine

namespace game {

class IngredientGimmickScript;

class IngredientUiButton : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "IngredientUiButton";
  static constexpr int kSlots = 6;

  std::array<engine::Vec2, 12> _transform{};
  std::vector<engine::NodeRef> _lUiButtonObj;
  // The gimmick tricks work on the buttons this row lays out.
  engine::ComponentRef<IngredientGimmickScript> _guestGimmick;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;  // keys 1..6, the pad's barrel buttons

  void IngredientRecipe();

  // The barrel (open or closed) standing in slot k (0..5), or nullptr.
  [[nodiscard]] engine::Node* BarrelInSlot(int k) const;
};

}  // namespace game
