#include "game/shell/panel_covers.h"

#include <array>
#include <string_view>
#include <vector>

#include "engine/render/color.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/shared_lookups.h"

namespace game {

namespace {

BUNSTACK_SCENE_LOOKUP(kMapMenuButton, kInStageMap, "Option Canvas/OptionMenu/OptionButton");
BUNSTACK_SCENE_LOOKUP(kTruckMenuButton, kInStageMap, "Option Canvas/TruckMenu/TruckButton");
constexpr std::array<std::string_view, 2> kHeaderButtons = {kMapMenuButton.Name(), kTruckMenuButton.Name()};
// The cover's brown at its strength, as a tint: what the button would look like under it.
constexpr engine::Color kCovered{120, 102, 92, 255};
constexpr engine::Color kUncovered{255, 255, 255, 255};

bool IsHeaderButton(const engine::Node& node) {
  for (std::string_view name : kHeaderButtons)
    if (node.name == name) return true;
  return false;
}

// Walks in drawing order: a header button met after an open cover is under it.
void Walk(engine::Node& node, bool& coverOpen) {
  if (!node.ActiveInHierarchy()) return;
  if (IsHeaderButton(node)) {
    if (auto* button = node.GetComponent<engine::Button>()) {
      if (button->Interactable() == coverOpen) {
        button->SetInteractable(!coverOpen);
        if (auto* image = node.GetComponent<engine::Image>()) image->SetColor(coverOpen ? kCovered : kUncovered);
      }
    }
  }
  if (node.name == "Blur") coverOpen = true;
  for (std::size_t i = 0; i < node.ChildCount(); ++i) Walk(*node.Child(i), coverOpen);
}

}  // namespace

void GuardHeaderButtons(engine::World& world) {
  engine::Node* canvas = world.Find(kOptionCanvas.Name());
  if (!canvas) return;
  bool coverOpen = false;
  Walk(*canvas, coverOpen);
}

}  // namespace game
