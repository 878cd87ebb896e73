#include "game/guests/guests_types.h"

#include "engine/scene/type_registry.h"
#include "game/guests/guest_animator.h"
#include "game/guests/guest_manager.h"
#include "game/guests/guest_script.h"

namespace game {

void RegisterGuestsTypes(engine::TypeRegistry& registry) {
  registry.Register<GuestManager>("GuestManager")
      .Field("_nowGuest", &GuestManager::_nowGuest)
      .Field("_nextGuest", &GuestManager::_nextGuest)
      .Operation("SpeedGuestOut", &GuestManager::SpeedGuestOut)
      .Operation("SpeedNextGuestMove", &GuestManager::SpeedNextGuestMove);
  registry.Register<GuestScript>("GuestScript")
      .Field("_upSpeedTest", &GuestScript::_upSpeedTest)
      .Field("_downSpeedTest", &GuestScript::_downSpeedTest)
      .Operation("SpeedEndGuest", &GuestScript::SpeedEndGuest)
      .Operation("SpeedTimeOutGuest", &GuestScript::SpeedTimeOutGuest);
  registry.Register<GuestAnimator>("GuestAnimator").Field("_bobHeight", &GuestAnimator::_bobHeight);
}

}  // namespace game
