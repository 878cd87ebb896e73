#include "game/guests/order_reveal.h"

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

}  // namespace

OrderReveal::AlphaPart::AlphaPart(engine::Component& c) : graphic(engine::ComponentCast<engine::Graphic>(&c)) {
  if (graphic == nullptr) sprite = engine::ComponentCast<engine::SpriteRenderer>(&c);
}

// Call only when Any() holds, since the sprite is read without a null test.
std::uint8_t OrderReveal::AlphaPart::Alpha() const { return graphic ? graphic->GetColor().a : sprite->GetColor().a; }

void OrderReveal::AlphaPart::SetAlpha(std::uint8_t alpha) const {
  if (graphic != nullptr) {
    engine::Color color = graphic->GetColor();
    color.a = alpha;
    graphic->SetColor(color);
  } else if (sprite != nullptr) {
    engine::Color color = sprite->GetColor();
    color.a = alpha;
    sprite->SetColor(color);
  }
}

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
  // A fever order is the same for every guest and says so in the bubble: nothing to hold back.
  if (leaving == nullptr || !leaving->ActiveInHierarchy() || guests->Fever()) {
    _leaving = {};
    if (Holding()) Reveal();
    return;
  }
  Hide(_labels.Get());
  Hide(_bubble.Get());
  if (const HamburgerManager* hub = _hub.Get()) Hide(hub->_hamburgerObj.Get());
}

void OrderReveal::Hide(engine::Node* node) {
  // A branch that is inactive now is picked up on a later frame if it turns active during the
  // hold.
  if (node == nullptr || !node->ActiveInHierarchy()) return;
  for (const auto& c : node->Components()) {
    // Told apart and remembered once while it lives; a component made later at a freed one's
    // address is new.
    const auto [at, fresh] = _seen.try_emplace(c.get());
    Seen& seen = at->second;
    if (fresh || seen.component.Get() != c.get()) {
      seen = {engine::ComponentRef<engine::Component>(c.get(), node->LifeToken()), AlphaPart(*c)};
      // The alpha is saved before the zero below and only on first meeting: a part at 255 is held
      // as 255, and the 0 read on later frames never replaces it.
      if (seen.part.Any()) _held.push_back({seen.component, seen.part.Alpha()});
    }
    seen.part.SetAlpha(0);
  }
  for (const auto& child : node->Children()) Hide(child.get());
}

void OrderReveal::Reveal() {
  for (const Held& h : _held)
    if (engine::Component* part = h.part.Get()) AlphaPart(*part).SetAlpha(h.alpha);
  _held.clear();
  // Forgetting the parts matters: a part still in _seen would not be held again for the next guest
  // and would stay at 0.
  _seen.clear();
}

}  // namespace game
