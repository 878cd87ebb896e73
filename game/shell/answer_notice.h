#pragma once
// The game's short answers to a refused action: a message pill that shows for a moment
// ("Clear stage 3 first", "Not enough money") and a wobble or shake of what was pressed, with
// the soft "no" sound. The pill is a scene object with this component and a child text; the
// wobble and the shake are timed sequences the caller starts on its own component.
// Cost: one timed sequence per answer.
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"

namespace engine {
class World;
}

namespace game {

class AnswerNotice : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "AnswerNotice";
  static constexpr const char* kNoSound = "Sound/EffectSound/no";
  static constexpr float kShowSeconds = 1.5f;

  // Shows `text` on the pill for kShowSeconds; a new message restarts the time.
  void Show(const std::string& text);

  // Turns `node` back and forth a few degrees and ends upright (a lock being tried).
  [[nodiscard]] static engine::Sequence Wobble(engine::NodeRef node);
  // Moves `node` sideways about `home`, its resting local position, and ends there (a price out
  // of reach). Pass the same home every time so a shake cut short never shifts it.
  [[nodiscard]] static engine::Sequence Shake(engine::NodeRef node, engine::Vec2 home);
  // The soft "no" every refusal plays.
  static void PlayNo(engine::World& world);

 private:
  engine::Sequence HideLater();
};

}  // namespace game
