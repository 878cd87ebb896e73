#pragma once
// The first stage's tutorial overlay (on "StageTutorialCanvas"): its child "StageOne" holds one
// hidden text per page, "Text (0)" to "Text (5)", and a pointing "Hand" that each page puts by
// what it talks about (the bubble, a barrel, a count, the bun, the +30, the clock) and bobs there. It only
// shows pages; TutorialDriver decides when to turn them.
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "engine/sequence/sequence_scheduler.h"
#include "game/core/data_collection.h"

namespace engine {
class Node;
}

namespace game {

class TutorialScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "TutorialScript";
  static constexpr int kPages = 6;

  engine::NodeRef _tutorialObj;

  void OnFirstFrame() override;

  // Page step `next` of `eTutorial`: 0 opens the overlay on page 0, 1 to 5 turn to that page,
  // 6 closes the overlay; anything else (or another tutorial) does nothing.
  void OneStageTutorial(int next, DataCollection::ETutorialStage eTutorial);

  [[nodiscard]] engine::Node* GetTutorialObj() const { return _tutorialObj.Get(); }

 private:
  void Bind();
  // Puts the hand by what page `page` talks about; hides it when that is not on screen.
  void PointAt(int page);
  engine::Sequence Bob(engine::Vec2 rest, float direction);

  engine::SequenceId _bob{};
};

}  // namespace game
