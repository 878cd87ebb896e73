#pragma once
// The video-ad layer of this build: no ad network, so an "ad" is a card of our own (the player's
// truck driving across a panel with a countdown) laid over the whole screen for a few seconds.
// Initialised with the ad network's game identifier; without one nothing is ever ready. The card
// survives scene changes and ends by itself. One per run, kept in World::Global.
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/node_ref.h"

namespace engine {
class World;
}

namespace game {

enum class ShowResult { Finished, Skipped, Failed };

class LocalVideoAds {
 public:
  static constexpr const char* kVideoPlacement = "video";

  void Initialize(std::string gameId, bool testMode);
  [[nodiscard]] bool Initialized() const { return initialized_; }

  // Ready: set up with an identifier, the placement is "video" and no card is on screen.
  [[nodiscard]] bool IsReady(std::string_view placement) const;
  // Puts the card on screen; `done` runs when it ends. False (and nothing shown) when not ready.
  bool Show(engine::World& world, std::string_view placement, std::function<void(ShowResult)> done);
  // The card on screen, or nullptr.
  [[nodiscard]] engine::Node* Showing() const { return card_.Get(); }

 private:
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  engine::NodeRef card_;
};

}  // namespace game
