#pragma once
// The result panel of the game scene (on "Option Canvas"; the panel is its child 1,
// "Background"). During a stage it tallies the kinds of guests who left satisfied (reputation)
// and unsatisfied (complaints); once the stage is over and no guest is still leaving it shows
// the panel once and asks the stage manager to settle, then says what happened: the title
// "STAGE CLEAR" or "FAILED", the stars one by one, "NEW BEST!" once they are out. Beside OK,
// Retry plays the same stage again and, after a clear, Next opens the next stage's panel; both
// leave exactly as OK does (advertisement, fade, the map's settlement work) and act on the map
// afterwards. A kind met when every slot of its row is taken is still tallied (and counts for
// reputation) but places no icon.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "game/core/scene_lookups.h"

namespace engine {
class Node;
}

namespace game {

// The result panel, second under the option canvas.
BUNSTACK_SCENE_LOOKUP(kResultPanel, kInGame, "Option Canvas/Background", 1);

class ResultScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "ResultScript";

  engine::NodeRef _backgroundObj;
  bool _oneUI = false;
  std::vector<engine::NodeRef> _listReautation;
  engine::NodeRef _reautation;
  std::vector<engine::Vec2> _reautationPos;
  int _reautationCount = 0;
  std::vector<engine::NodeRef> _listComplain;
  engine::NodeRef _complain;
  std::vector<engine::Vec2> _complainPos;
  int _complainCount = 0;

  void OnCreate() override;
  void OnFrame() override;  // shows the panel once the stage is over and settled

  // A satisfied guest left: one more for the stage's reputation, and its kind tallied.
  void ReputationGuest(const std::string& guestName);
  // An unsatisfied or timed-out guest left: its kind tallied as a complaint.
  void ComplainGuest(const std::string& guestName);
  // The panel's return button: back to the stage map (ignored while a fade runs).
  void StageSceneGo();
  // Retry and Next: OK's way back to the map, then the same stage again / the next one's panel.
  void RetryButton();
  void NextButton();
  // Decimal text of the whole number in `str`, plus one ("4" -> "5"; no number counts as 0).
  [[nodiscard]] static std::string ChangeAdd(const std::string& str);

  [[nodiscard]] engine::Node* GetBackgroundObj() const { return _backgroundObj.Get(); }

 private:
  // One row: find the icon named guestName under `parent`, raise its counter or give it the
  // next free slot.
  // Title, Next button and the "NEW BEST!" cue for the settlement just made.
  void ShowOutcome();
  engine::Sequence ShowNewBest(float delay);
  static void Tally(const std::string& guestName, engine::Node* parent, std::vector<engine::NodeRef>& list,
                    const std::vector<engine::Vec2>& slots, int& placed);
};

}  // namespace game
