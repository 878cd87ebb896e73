#pragma once
// Holds the next order out of sight until the guest before it has gone (on the game scene's
// "OrderReveal"). The queue calls the next guest, and the order is drawn and laid out, as soon
// as a guest starts to leave; only what the player sees waits: the order's pictures, its count
// labels and the bubble stay transparent while the leaving guest is still shrinking at the
// counter, and come back as it goes. Nothing the game reads changes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Component;
class Graphic;
class Node;
class SpriteRenderer;
}  // namespace engine

namespace game {

class GuestManager;
class HamburgerManager;

class OrderReveal : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "OrderReveal";

  void OnCreate() override;
  void OnLateFrame() override;

  // True while the order display is held back.
  [[nodiscard]] bool Holding() const { return !_held.empty(); }

 private:
  // A picture or text part, told once per component: whichever of the two it is (neither for
  // any other component).
  struct AlphaPart {
    engine::Graphic* graphic = nullptr;
    engine::SpriteRenderer* sprite = nullptr;

    AlphaPart() = default;
    explicit AlphaPart(engine::Component& c);
    [[nodiscard]] bool Any() const { return graphic != nullptr || sprite != nullptr; }
    [[nodiscard]] std::uint8_t Alpha() const;
    void SetAlpha(std::uint8_t alpha) const;
  };
  struct Held {
    engine::ComponentRef<engine::Component> part;
    std::uint8_t alpha;
  };
  // A component Hide has met while holding, and what it is: it is told apart only once.
  struct Seen {
    engine::ComponentRef<engine::Component> component;
    AlphaPart part;
  };
  // Makes every picture and text under `node` transparent, remembering its own alpha once.
  void Hide(engine::Node* node);
  void Reveal();

  engine::ComponentRef<GuestManager> _guests;
  engine::ComponentRef<HamburgerManager> _hub;
  engine::NodeRef _labels;
  engine::NodeRef _bubble;
  engine::NodeRef _atCounter;
  engine::NodeRef _leaving;
  std::vector<Held> _held;
  std::unordered_map<const engine::Component*, Seen> _seen;
};

}  // namespace game
