#pragma once
// The waiting look's little animation controller: idle until it gets the trigger "BPM80", then
// bobs its node up and down to an 80-beats-a-minute pulse. Only a beating look in a world that
// draws is asked every frame (a waiting line holds hundreds of looks; a world with drawing off
// when the beat starts keeps its look still). Cost: a few operations per frame, and on a drawn
// frame a sine whenever its phase differs from the last one worked out and a move of the node
// when it changed place.
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class GuestAnimator : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "GuestAnimator";
  static constexpr const char* kBeatTrigger = "BPM80";
  static constexpr float kBeatsPerSecond = 80.0f / 60.0f;

  float _bobHeight = 0.04f;  // world units at the look's own scale

  void SetTrigger(std::string_view trigger);

  void OnCreate() override;
  void OnFrame() override;

 private:
  friend void RegisterGuestsTypes(engine::TypeRegistry& registry);
  // In or out of the world's per-frame walk.
  void JoinFrameWalk(bool join);

  bool _beating = false;
  float _phase = 0.0f;
  engine::Vec2 _rest{};
  bool _restKnown = false;
};

}  // namespace game
