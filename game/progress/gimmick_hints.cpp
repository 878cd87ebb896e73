#include "game/progress/gimmick_hints.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/i18n/translations.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/text.h"
#include "game/core/scene_lookups.h"
#include "game/core/stage_phase.h"

namespace game {

namespace {

BUNSTACK_SCENE_LOOKUP(kHintCanvas, kInGame, "HintCanvas");
BUNSTACK_SCENE_LOOKUP(kHintPanel, kInGame, "HintCanvas/Panel");
BUNSTACK_SCENE_LOOKUP(kHintText, kInGame, "HintCanvas/Panel/Text");

// What the run knows besides the store: a hint up now, and the hints shown (so one whose write
// failed still never repeats in this run).
struct HintState {
  bool holding = false;
  std::array<bool, GimmickHints::kHints.size()> shown{};
};

using G = DataCollection::EGimmick;
using H = GimmickHints::Hint;

// The kinds of trick each gimmick plays, in the order their hints show.
std::vector<H> KindsOf(G gimmick) {
  switch (gimmick) {
    case G::POSRESET:
      return {H::Swap};
    case G::LID:
      return {H::Lid};
    case G::SELECTTEXT:
      return {H::Decoy};
    case G::POSRESET_LID:
      return {H::Swap, H::Lid};
    case G::POSRESET_SELECT:
      return {H::Swap, H::Decoy};
    case G::POSRESET_LID_SELECT:
      return {H::Swap, H::Lid, H::Decoy};
    case G::RANDOM:
      break;
  }
  return {};
}

const GimmickHints::HintRow& RowOf(H hint) { return GimmickHints::kHints[static_cast<std::size_t>(hint)]; }

engine::NodeRef ChildRef(engine::Node& parent, std::string_view name) {
  engine::Node* child = parent.FindChild(name);
  return child != nullptr ? child->Ref() : engine::NodeRef{};
}

}  // namespace

bool GimmickHints::Holding(engine::World& world) { return world.Global<HintState>().holding; }

GimmickHints* GimmickHints::Find(engine::World& world) {
  engine::Node* canvas = world.Find(kHintCanvas.Name());
  return canvas != nullptr ? canvas->GetComponent<GimmickHints>() : nullptr;
}

bool GimmickHints::Shown(engine::World& world, Hint hint) {
  if (world.Global<HintState>().shown[static_cast<std::size_t>(hint)]) return true;
  const engine::SettingsStore* store = world.GetServices().settings;
  return store != nullptr && store->GetInt(RowOf(hint).key, 0) == 1;
}

void GimmickHints::OnCreate() {
  engine::Node& self = GetNode();
  _cover = ChildRef(self, kHintCover.Name());
  _panel = ChildRef(self, kHintPanel.Name());
  engine::Node* panel = _panel.Get();
  _text = panel != nullptr ? ChildRef(*panel, kHintText.Name()) : engine::NodeRef{};
  SetShown(false);
}

void GimmickHints::OnDisable() {
  // A scene left with a hint up must not hold the next stage's clock.
  GetWorld().Global<HintState>().holding = false;
  ShowHint(GetWorld(), false);
}

void GimmickHints::OnLateFrame() {
  // After every key handler has seen the hint up and let the key pass; Escape stays the back key.
  // Only a hint on top takes a key: under the pause menu it waits.
  const engine::Input* input = GetWorld().GetServices().input;
  if (input != nullptr && input->AnyKeyWentDown() && !input->KeyWentDown(engine::keys::kEscape) &&
      StageLayerOnTop(GetWorld()) == StageLayer::Hint)
    Dismiss();
}

void GimmickHints::Raised(DataCollection::EGimmick gimmick) {
  engine::World& world = GetWorld();
  for (const H hint : KindsOf(gimmick))
    if (!Shown(world, hint) && std::find(_queue.begin(), _queue.end(), hint) == _queue.end()) _queue.push_back(hint);
  if (!world.Global<HintState>().holding) ShowNext();
}

void GimmickHints::Dismiss() {
  if (!GetWorld().Global<HintState>().holding) return;
  ShowNext();
}

void GimmickHints::ShowNext() {
  engine::World& world = GetWorld();
  if (_queue.empty()) {
    SetShown(false);
    return;
  }
  const HintRow& row = RowOf(_queue.front());
  _queue.pop_front();
  world.Global<HintState>().shown[static_cast<std::size_t>(row.hint)] = true;
  if (engine::SettingsStore* store = world.GetServices().settings) store->SetInt(row.key, 1);
  if (engine::Node* text = _text.Get())
    if (auto* label = text->GetComponent<engine::Text>()) label->SetText(engine::Tr(row.text));
  SetShown(true);
}

void GimmickHints::SetShown(bool shown) {
  GetWorld().Global<HintState>().holding = shown;
  ShowHint(GetWorld(), shown);
  for (engine::Node* n : {_cover.Get(), _panel.Get()})
    if (n != nullptr) n->SetActive(shown);
}

}  // namespace game
