/*
 * Hands the shared ad layer its identifier, then asks it for an ad on demand; the outcome is
 * received and ignored.
 */
#include "game/services/advertisings_manager.h"

#include <string>

#include "engine/scene/world.h"
#include "engine/settings/settings_store.h"

namespace game {

void AdvertisingsManager::InitializeAds() {
  engine::World& world = GetWorld();
  const engine::SettingsStore* settings = world.GetServices().settings;
  std::string gameId = settings ? settings->GetString(kGameIdKey, kDefaultGameId) : std::string(kDefaultGameId);
  world.Global<LocalVideoAds>().Initialize(std::move(gameId), false);
}

void AdvertisingsManager::OnFirstFrame() {
  // The ad layer is shared, so a duplicate of this singleton must not set it up again.
  if (!IsDuplicate()) InitializeAds();
}

void AdvertisingsManager::AdvertismentStart() {
  LocalVideoAds& ads = GetWorld().Global<LocalVideoAds>();
  // A manager made on demand this frame has not had its first frame yet.
  if (!ads.Initialized()) InitializeAds();
  // This also covers an empty identifier and a card still on screen, since IsReady checks both.
  if (!ads.IsReady(LocalVideoAds::kVideoPlacement)) return;
  ads.Show(GetWorld(), LocalVideoAds::kVideoPlacement, [this](ShowResult result) { HandleShowResult(result); });
}

void AdvertisingsManager::HandleShowResult(ShowResult /*result*/) {}

}  // namespace game
