#include "game/guests/order_reveal.h"

#include <algorithm>

#include "engine/draw/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "game/guests/guest_manager.h"
#include "game/guests/hamburger_manager.h"
#include "game/ingredients/scene_lookup.h"

namespace game {

namespace {

BUNSTACK_SCENE_LOOKUP(kOrderReveal, kInGame, "OrderReveal");

// The alpha of a picture or text part; false for any other component.
bool AlphaOf(engine::Component& c, std::uint8_t& alpha) {
  if (auto* g = dynamic_cast<engine::Graphic*>(&c)) {
    alpha = g->GetColor().a;
    return true;
  }
  if (auto* s = dynamic_cast<engine::SpriteRenderer*>(&c)) {
    alpha = s->GetColor().a;
    return true;
  }
  return false;
}

void SetAlpha(engine::Component& c, std::uint8_t alpha) {
  if (auto* g = dynamic_cast<engine::Graphic*>(&c)) {
    engine::Color color = g->GetColor();
    color.a = alpha;
    g->SetColor(color);
  } else if (auto* s = dynamic_cast<engine::SpriteRenderer*>(&c)) {
    engine::Color color = s->GetColor();
    color.a = alpha;
    s->SetColor(color);
  }
}

}  // namespace

void OrderReveal::OnCreate() {
  engine::World& world = GetWorld();
  _guests = FindComponentOn<GuestManager>(world, kGuestManagerObject);
  _hub = FindComponentOn<HamburgerManager>(world, kHamburgerManagerObject);
  _labels = RefToNode(world.Find(kOrderLabels.Name()));
  _bubble = RefToNode(world.Find(kOrderBubble.Name()));
}

void OrderReveal::OnLateFrame() {
  const GuestManager* guests = _guests.Get();
  if (guests == nullptr) return;
  engine::Node* now = guests->_guestObj.Get();
  if (now != _atCounter.Get()) {
    // The guest who stood at the counter is leaving if it is still there.
    if (engine::Node* before = _atCounter.Get(); before != nullptr && before->ActiveInHierarchy())
      _leaving = before->Ref();
    _atCounter = RefToNode(now);
  }
  const engine::Node* leaving = _leaving.Get();
  if (leaving == nullptr || !leaving->ActiveInHierarchy()) {
    _leaving = {};
    if (Holding()) Reveal();
    return;
  }
  Hide(_labels.Get());
  Hide(_bubble.Get());
  if (const HamburgerManager* hub = _hub.Get()) Hide(hub->_hamburgerObj.Get());
}

void OrderReveal::Hide(engine::Node* node) {
  if (node == nullptr || !node->ActiveInHierarchy()) return;
  for (const auto& c : node->Components()) {
    std::uint8_t alpha = 0;
    if (!AlphaOf(*c, alpha)) continue;
    const bool known = std::any_of(_held.begin(), _held.end(), [&](const Held& h) { return h.part.Get() == c.get(); });
    if (!known) _held.push_back({engine::ComponentRef<engine::Component>(c.get(), node->LifeToken()), alpha});
    SetAlpha(*c, 0);
  }
  for (const auto& child : node->Children()) Hide(child.get());
}

void OrderReveal::Reveal() {
  for (const Held& h : _held)
    if (engine::Component* part = h.part.Get()) SetAlpha(*part, h.alpha);
  _held.clear();
}

}  // namespace game
