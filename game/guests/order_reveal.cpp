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

// A picture or text part, told once per component: whichever of the two it is.
struct AlphaPart {
  engine::Graphic* graphic = nullptr;
  engine::SpriteRenderer* sprite = nullptr;

  explicit AlphaPart(engine::Component& c) : graphic(dynamic_cast<engine::Graphic*>(&c)) {
    if (graphic == nullptr) sprite = dynamic_cast<engine::SpriteRenderer*>(&c);
  }
  [[nodiscard]] bool Any() const { return graphic != nullptr || sprite != nullptr; }
  [[nodiscard]] std::uint8_t Alpha() const { return graphic ? graphic->GetColor().a : sprite->GetColor().a; }
  void SetAlpha(std::uint8_t alpha) const {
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
};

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
    const AlphaPart part(*c);
    if (!part.Any()) continue;
    // Remembered once while it lives; a part made later at a freed one's address is new.
    const auto [at, fresh] = _heldIndex.try_emplace(c.get(), _held.size());
    if (fresh || _held[at->second].part.Get() != c.get()) {
      at->second = _held.size();
      _held.push_back({engine::ComponentRef<engine::Component>(c.get(), node->LifeToken()), part.Alpha()});
    }
    part.SetAlpha(0);
  }
  for (const auto& child : node->Children()) Hide(child.get());
}

void OrderReveal::Reveal() {
  for (const Held& h : _held)
    if (engine::Component* part = h.part.Get()) AlphaPart(*part).SetAlpha(h.alpha);
  _held.clear();
  _heldIndex.clear();
}

}  // namespace game
