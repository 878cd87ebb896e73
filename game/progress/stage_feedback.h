#pragma once
// Answers every served burger on screen (on the game scene's "FeedbackCanvas"): the judgment's
// word pops over the guest ("Pop", with its "Word" and the "Pill" behind pale words), the sale
// floats from the counter to the stage money label ("Sale"), so does a fever order's bonus
// ("Bonus"), and a passing or failed judgment plays its own short sound.
// It only shows: the judgment, the sale and the bonus are settled before it is told.
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "engine/sequence/sequence_scheduler.h"
#include "game/core/data_collection.h"
#include "game/progress/judgment_look.h"

namespace engine {
class Node;
class World;
}  // namespace engine

namespace game {

class StageFeedback : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "StageFeedback";
  static constexpr const char* kPassSound = "Sound/EffectSound/judge_pass";
  static constexpr const char* kFailSound = "Sound/EffectSound/judge_fail";
  // Seconds a word stays up, and a float's flight.
  static constexpr float kWordTime = 1.0f;
  static constexpr float kFloatTime = 0.9f;

  void OnCreate() override;

  // A burger of `guest` was judged and `sale` went to the stage money (negative: taken off).
  void Judged(DataCollection::EGuestJudgment judgment, const engine::Node* guest, int sale);
  // A fever order earned `bonus`.
  void FeverBonus(int bonus, const engine::Node* guest);

  // The game scene's feedback, or nullptr (another scene, or a test scene without it).
  [[nodiscard]] static StageFeedback* Find(engine::World& world);

 private:
  engine::Sequence PopWord(JudgmentLook look, engine::Vec2 at);
  engine::Sequence FloatTo(engine::NodeRef label, engine::Vec2 from, std::string_view target);
  // Where a float or word starts over `guest` (the counter's front place when there is none).
  [[nodiscard]] static engine::Vec2 Over(const engine::Node* guest, float up);

  engine::NodeRef _pop;
  engine::NodeRef _word;
  engine::NodeRef _pill;
  engine::NodeRef _sale;
  engine::NodeRef _bonus;
  engine::SequenceId _popRun{};
  engine::SequenceId _saleRun{};
  engine::SequenceId _bonusRun{};
};

}  // namespace game
