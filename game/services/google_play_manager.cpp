/*
 * Sets the shared game services up once and signs the player in on request, logging how it went.
 */
#include "game/services/google_play_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "game/services/local_game_services.h"

namespace game {

LocalGameServices& GooglePlayManager::Services() { return GetWorld().Global<LocalGameServices>(); }

void GooglePlayManager::Init() {
  if (init) return;
  init = true;
  LocalGameServices& services = Services();
  services.Initialize(LocalGameServices::ClientConfiguration{});
  services.SetDebugLog(true);
  services.Activate();
}

void GooglePlayManager::OnLogin() {
  // Authenticate succeeds only on services that are set up and active, so this has to come first.
  Init();
  LocalGameServices& services = Services();
  if (services.Authenticated()) return;
  // The callback runs before Authenticate returns, so holding the services by reference is enough.
  services.Authenticate(GetWorld().GetServices().settings, [&services](bool success) {
    if (success)
      engine::Log::Info("Success : " + services.UserName());
    else
      engine::Log::Warning("Fall");
  });
}

void GooglePlayManager::OnLogOut() { Services().SignOut(); }

}  // namespace game
