#pragma once
// The full-screen ad card: a dark cover that takes every tap, a panel with the player's truck
// driving in and bobbing, and the seconds left counting down. Runs on unscaled time, so a paused
// clock cannot keep it up, and destroys its own object when the time is over.
// Cost: a few node moves and a text change per frame while shown.
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "game/services/local_video_ads.h"

namespace engine {
class Text;
class World;
}  // namespace engine

namespace game {

class VideoAdCard : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "VideoAdCard";
  static constexpr float kSeconds = 3.0f;
  // Above the black fade (1000): the ad plays over the scene change.
  static constexpr int kSortingOrder = 1100;

  // Builds the card as a root object kept across scene loads; `done` runs once when it ends.
  static VideoAdCard& Build(engine::World& world, const std::string& truckSprite, std::function<void(ShowResult)> done);

  void OnFrame() override;

  [[nodiscard]] float TimeLeft() const { return kSeconds - elapsed_; }
  // The countdown's text: whole seconds left, rounded up ("3", "2", "1").
  [[nodiscard]] static std::string CountdownText(float secondsLeft);

 private:
  void Place();

  float elapsed_ = 0.0f;
  bool ended_ = false;
  std::function<void(ShowResult)> done_;
  engine::NodeRef panel_;
  engine::NodeRef truck_;
  engine::ComponentRef<engine::Text> countdown_;
};

}  // namespace game
