#pragma once
// Shows a video ad when the player leaves the result of an advertising stage (the result
// panel's button calls AdvertismentStart just before the fade back to the map). The ad network's
// game identifier is the settings value "ADGAMEID"; an empty one means no ads. One per run
// (Singleton).
#include <string_view>

#include "game/core/singleton.h"
#include "game/services/local_video_ads.h"

namespace game {

class AdvertisingsManager : public Singleton<AdvertisingsManager> {
 public:
  static constexpr std::string_view kTypeName = "AdvertisingsManager";
  static constexpr const char* kGameIdKey = "ADGAMEID";
  // The identifier this build ships with (the local ad layer takes any non-empty one).
  static constexpr const char* kDefaultGameId = "4417293";

  // Sets the ad layer up with the identifier setting, test mode off.
  void OnFirstFrame() override;

  // Shows the "video" placement when it is ready; otherwise nothing happens.
  void AdvertismentStart();
  // The ad ended: no reward and no change of game state follow any outcome.
  void HandleShowResult(ShowResult result);

 private:
  void InitializeAds();
};

}  // namespace game
