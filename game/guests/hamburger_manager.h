#pragma once
// The served-burger hub on "HamburgerManager": the order burger of the guest at the counter, the
// per-piece match flags and the guest feeling the recipe check writes.
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class HamburgerScript;

class HamburgerManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "HamburgerManager";

  engine::NodeRef _hamburgerObj;
  std::vector<bool> _check;  // entry k belongs to the order burger's child k+1
  bool _guestFeel = false;

  // A queue guest's order: shows it (its layout runs now) and gives it fresh match flags.
  void HamburgerSelect(engine::NodeRef preferTopping);
  // A fever guest's order: shown, but the queue guest's flags and script are kept.
  void HamburgerSelect(engine::NodeRef preferTopping, bool fever);
  void SpeedTouchGameModeGuestMouthMove();
  void S_GuestTimeOut();
  void S_ThisObjectActiveFalse();

 private:
  friend void RegisterGuestsTypes(engine::TypeRegistry& registry);

  engine::ComponentRef<HamburgerScript> _hamburger;
};

}  // namespace game
