#pragma once
// Pages the first stage's tutorial with the player's touches (or the pad's A), keeping its state in the
// persistent PlayerScript's tutorial fields. The component sits on "StageTutorialCanvas", so it
// runs only in the game scene; the step itself is a free function that the player could also
// call from its own frame.
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class World;
}

namespace game {

class PlayerScript;

// One frame of the tutorial for `player`: opens the overlay once the ready cue is over, turns a
// page per touch, and on the fifth touch marks the tutorial done and stores it. A tutorial done
// in an earlier run just clears the stage's tutorial flag. Nothing outside the game scene.
void DriveTutorial(engine::World& world, PlayerScript& player);

class TutorialDriver : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TutorialDriver";
  void OnFrame() override;
};

}  // namespace game
