/*
 * Gates and starts the ad card: one can begin only after setup with an identifier and while no
 * other card is up.
 */
#include "game/services/local_video_ads.h"

#include <utility>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/progress/player_script.h"
#include "game/services/video_ad_card.h"

namespace game {

void LocalVideoAds::Initialize(std::string gameId, bool testMode) {
  initialized_ = true;
  gameId_ = std::move(gameId);
  testMode_ = testMode;
}

bool LocalVideoAds::IsReady(std::string_view placement) const {
  return initialized_ && !gameId_.empty() && placement == kVideoPlacement && !card_;
}

bool LocalVideoAds::Show(engine::World& world, std::string_view placement, std::function<void(ShowResult)> done) {
  if (!IsReady(placement)) return false;
  // The card advertises the truck the player drives.
  int skin = 0;
  if (const PlayerScript* player = PlayerScript::Find(world)) skin = player->_playerTruckSkin;
  VideoAdCard& card = VideoAdCard::Build(world, "Images/Truck/Truck_" + std::to_string(skin), std::move(done));
  // IsReady tests this reference, so a second ad is refused until the first card's node is gone.
  card_ = card.GetNode().Ref();
  return true;
}

}  // namespace game
