/*
 * Puts a guest's order burger on show and forwards later events to the HamburgerScript found on
 * it. The forwarders do nothing when no script is held.
 */
#include "game/guests/hamburger_manager.h"

#include <utility>

#include "engine/scene/node.h"
#include "game/guests/hamburger_script.h"

namespace game {

void HamburgerManager::HamburgerSelect(engine::NodeRef preferTopping) {
  _hamburgerObj = std::move(preferTopping);
  engine::Node* burger = _hamburgerObj.Get();
  if (burger == nullptr) return;
  burger->SetActive(true);
  // Child 0 is the picture holder and gets no flag: five children give four flags, and a burger
  // without children gives none.
  _check.assign(burger->ChildCount() > 0 ? burger->ChildCount() - 1 : 0, false);
  HamburgerScript* script = burger->GetComponent<HamburgerScript>();
  _hamburger = script != nullptr ? engine::ComponentRef<HamburgerScript>(script, burger->LifeToken())
                                 : engine::ComponentRef<HamburgerScript>{};
}

// Only the shown object changes here, so the forwarders below still reach the queue guest's
// burger; with fever false nothing happens at all.
void HamburgerManager::HamburgerSelect(engine::NodeRef preferTopping, bool fever) {
  if (!fever) return;
  _hamburgerObj = std::move(preferTopping);
  if (engine::Node* burger = _hamburgerObj.Get()) burger->SetActive(true);
}

void HamburgerManager::SpeedTouchGameModeGuestMouthMove() {
  if (HamburgerScript* script = _hamburger.Get()) script->S_HamburgerGuestMove();
}

void HamburgerManager::S_GuestTimeOut() {
  if (HamburgerScript* script = _hamburger.Get()) script->S_GuestTimeOut();
}

void HamburgerManager::S_ThisObjectActiveFalse() {
  if (HamburgerScript* script = _hamburger.Get()) script->S_ThisObjectActiveFalse();
}

}  // namespace game
