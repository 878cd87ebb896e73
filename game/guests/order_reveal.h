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
class Node;
}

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
  struct Held {
    engine::ComponentRef<engine::Component> part;
    std::uint8_t alpha;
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
  std::unordered_map<const engine::Component*, std::size_t> _heldIndex;  // where each part is in _held
};

}  // namespace game
