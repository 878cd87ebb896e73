/*
 * Makes the service components known to the type registry, along with the field and operations
 * that can be reached by name. The local sign-in and ad layers are not listed, as they are world
 * globals rather than components.
 */
#include "game/services/services_types.h"

#include "engine/scene/type_registry.h"
#include "game/services/advertisings_manager.h"
#include "game/services/google_play_manager.h"
#include "game/services/video_ad_card.h"

namespace game {

void RegisterServicesTypes(engine::TypeRegistry& registry) {
  registry.Register<GooglePlayManager>()
      .Field("init", &GooglePlayManager::init)
      .Operation("OnLogin", &GooglePlayManager::OnLogin)
      .Operation("OnLogOut", &GooglePlayManager::OnLogOut);
  registry.Register<AdvertisingsManager>().Operation("AdvertismentStart", &AdvertisingsManager::AdvertismentStart);
  registry.Register<VideoAdCard>();
}

}  // namespace game
