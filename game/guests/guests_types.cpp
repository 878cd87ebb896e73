/*
 * Makes seven component types known to the engine's type registry, together with the fields and
 * operations that can be reached by string. RegisterGuestsTypes does all of it in one pass over
 * the registry it is given and keeps no state of its own. Each string is written out apart from
 * the member it is paired with, so renaming a member leaves its registered name unchanged.
 */
#include "game/guests/guests_types.h"

#include "engine/scene/type_registry.h"
#include "game/guests/guest_animator.h"
#include "game/guests/guest_manager.h"
#include "game/guests/guest_script.h"
#include "game/guests/hamburger_create.h"
#include "game/guests/hamburger_manager.h"
#include "game/guests/hamburger_script.h"
#include "game/guests/order_reveal.h"

namespace game {

void RegisterGuestsTypes(engine::TypeRegistry& registry) {
  registry.Register<GuestManager>()
      .Field("_nowGuest", &GuestManager::_nowGuest)
      .Operation("SpeedGuestOut", &GuestManager::SpeedGuestOut)
      .Operation("SpeedNextGuestMove", &GuestManager::SpeedNextGuestMove);
  registry.Register<GuestScript>()
      .Operation("SpeedEndGuest", &GuestScript::SpeedEndGuest)
      .Operation("SpeedTimeOutGuest", &GuestScript::SpeedTimeOutGuest);
  registry.Register<GuestAnimator>().Field("_bobHeight", &GuestAnimator::_bobHeight);
  registry.Register<HamburgerCreate>().Field("_obj", &HamburgerCreate::_obj);
  registry.Register<HamburgerManager>()
      .Field("_guestFeel", &HamburgerManager::_guestFeel)
      .Operation("SpeedTouchGameModeGuestMouthMove", &HamburgerManager::SpeedTouchGameModeGuestMouthMove)
      .Operation("S_GuestTimeOut", &HamburgerManager::S_GuestTimeOut)
      .Operation("S_ThisObjectActiveFalse", &HamburgerManager::S_ThisObjectActiveFalse);
  // S_GuestTimeOut is not registered here; HamburgerManager calls it directly on the burger script
  // it holds.
  registry.Register<HamburgerScript>()
      .Operation("S_HamburgerGuestMove", &HamburgerScript::S_HamburgerGuestMove)
      .Operation("SpawnHamburger", &HamburgerScript::SpawnHamburger);
  registry.Register<OrderReveal>();
}

}  // namespace game
