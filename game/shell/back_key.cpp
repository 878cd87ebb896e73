#include "game/shell/back_key.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/core/flow_calls.h"
#include "game/core/play_state.h"
#include "game/core/scene_lookups.h"
#include "game/shell/option_manager.h"
#include "game/shell/quit_dialog.h"

namespace game {

namespace {

// Every panel's and menu's way back carries one of these names, in every scene.
constexpr std::string_view kBackButtonNames[] = {"CloseButton", "BackButton"};
BUNSTACK_SCENE_LOOKUP(kPauseMenu, kInStageMap | kInGame, "Option Canvas/OptionMenu");
// The result panel's way back is its OK.
BUNSTACK_SCENE_LOOKUP(kResultOk, kInGame, "Option Canvas/Background/ContinueButton");

int SortingOrderOf(const engine::Node& node) {
  const engine::Canvas* canvas = engine::Canvas::Of(node);
  return canvas ? canvas->SortingOrder() : 0;
}

// The close button of the open panel drawn on top: the highest canvas wins, and within a
// canvas the later one in the tree (drawn over the earlier).
engine::Button* TopmostBackButton(const engine::World& world) {
  engine::Button* best = nullptr;
  int bestOrder = 0;
  world.ForEachNode([&](engine::Node& node) {
    if (std::find(std::begin(kBackButtonNames), std::end(kBackButtonNames), node.name) == std::end(kBackButtonNames))
      return;
    if (node.IsDestroyed() || !node.ActiveInHierarchy()) return;
    auto* button = node.GetComponent<engine::Button>();
    if (!button || !button->IsActiveAndEnabled() || !button->Interactable()) return;
    const int order = SortingOrderOf(node);
    if (!best || order >= bestOrder) {
      best = button;
      bestOrder = order;
    }
  });
  return best;
}

OptionManager* PauseMenu(engine::World& world) {
  engine::Node* menu = world.FindPath(kPauseMenu.path);
  return menu ? menu->GetComponent<OptionManager>() : nullptr;
}

}  // namespace

void PressBackKey(engine::World& world) {
  PlayState& gm = *PlayStateOf(world);
  if (gm._fadeAction) return;
  if (QuitDialog* dialog = QuitDialog::Shown(world)) {
    dialog->No();
    return;
  }
  // The log viewer lies over everything, the option menu that opened it included.
  if (engine::Node* viewer = world.Find(kLogViewerName); viewer && viewer->ActiveInHierarchy()) {
    flow::ToggleLogViewer(world);
    return;
  }
  if (engine::Node* ok = world.FindPath(kResultOk.path); ok && ok->ActiveInHierarchy())
    if (auto* button = ok->GetComponent<engine::Button>(); button && button->Interactable()) {
      (void)button->Click();
      return;
    }
  if (engine::Button* back = TopmostBackButton(world)) {
    (void)back->Click();
    return;
  }
  if (gm._scene == DataCollection::EChangeScene::GAME) {
    if (OptionManager* options = PauseMenu(world); options && options->CanPause()) options->GameSceneMenuOpen();
    return;
  }
  QuitDialog::Open(world);
}

void PressPauseKey(engine::World& world) {
  if (PlayStateOf(world)->_fadeAction) return;
  OptionManager* options = PauseMenu(world);
  if (options == nullptr) return;
  if (options->CanPause())
    options->GameSceneMenuOpen();
  else if (options->Paused())
    PressBackKey(world);
}

}  // namespace game
