#pragma once
// The ready-go cue: holds the stage for half a second after the game scene opens (the game
// manager's ready flag stops guests and the clock), then clears the flag. The cue's child
// "Text" reads "READY?" while held and "GO!" for a moment after, then hides.
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Text;
}

namespace game {

class ReadyGoScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ReadyGoScript";
  static constexpr float kHold = 0.5f;
  static constexpr float kGoShown = 0.6f;

  float _time = 0.0f;  // seconds left of the hold

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void Show(const char* text);

  engine::ComponentRef<engine::Text> _text;
  float _goLeft = 0.0f;
};

}  // namespace game
