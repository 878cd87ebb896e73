#pragma once
// What a fever looks like while it runs (on the game scene's "FeverOrder"): the order bubble says
// what a fever order is ("FEVER! Any 3 toppings"), the fever banner carries the fever's meter
// and the time left, and the guest's own patience pill steps aside until the fever is over. It
// only shows: the fever's clock and its money are the guest line's. Cost: a few pointer reads a
// frame, a text write once a second of fever.
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class GuestManager;
class PatienceMeter;

class FeverShow : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "FeverShow";

  void OnCreate() override;
  void OnLateFrame() override;

 private:
  engine::ComponentRef<GuestManager> _guests;
  engine::ComponentRef<PatienceMeter> _meter;
  engine::ComponentRef<engine::Text> _timeLeft;
  engine::NodeRef _words;
  engine::NodeRef _bubble;
  engine::NodeRef _patience;
  bool _shown = false;
};

}  // namespace game
