/*
 * Keeps a goal display in step with the stage state by polling it, not by being told of changes.
 * The child nodes are resolved on creation, and the first frame then fixes the mode. In score mode
 * the label is written once and the frame update does nothing more. Otherwise each frame compares
 * the state with the values last shown, and redraws only on a difference.
 */
#include "game/progress/stage_goal.h"

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/saved_progress.h"
#include "game/core/scene_lookups.h"
#include "game/core/stage_state.h"
#include "game/progress/player_script.h"

namespace game {

namespace {

BUNSTACK_SCENE_LOOKUP(kGoalHeart, kInGame, "UI Canvas/Goal/Heart");
BUNSTACK_SCENE_LOOKUP(kGoalCrown, kInGame, "UI Canvas/Goal/Crown");
BUNSTACK_SCENE_LOOKUP(kGoalText, kInGame, "UI Canvas/Goal/Text");

constexpr float kHopTime = 0.3f;
constexpr float kHopScale = 0.3f;

// A missing child gives an empty reference, so the later null checks simply skip that part of the
// display.
engine::NodeRef ChildRef(engine::Node& parent, std::string_view name) {
  engine::Node* child = parent.FindChild(name);
  return child != nullptr ? child->Ref() : engine::NodeRef{};
}

void SetLabel(engine::Node* node, const std::string& text, engine::Color color) {
  if (auto* label = node != nullptr ? node->GetComponent<engine::Text>() : nullptr) {
    label->SetText(text);
    label->SetColor(color);
  }
}

}  // namespace

std::string StageGoal::GoalText(int happy, int minimum) {
  return std::to_string(happy) + " / " + std::to_string(minimum);
}

void StageGoal::OnCreate() {
  _heart = ChildRef(GetNode(), kGoalHeart.Name());
  _crown = ChildRef(GetNode(), kGoalCrown.Name());
  _text = ChildRef(GetNode(), kGoalText.Name());
}

void StageGoal::OnFirstFrame() {
  engine::World& world = GetWorld();
  _scoreMode = StageStateOf(world)->GSInfinityMode();
  if (engine::Node* heart = _heart.Get()) heart->SetActive(!_scoreMode);
  if (engine::Node* crown = _crown.Get()) crown->SetActive(_scoreMode);
  if (!_scoreMode) return;
  const engine::SettingsStore* store = world.GetServices().settings;
  const int best = store != nullptr ? SavedProgress::ReadBestScore(*store) : 0;
  // TRANSLATORS: the score mode's goal under the money: the best score so far (short).
  SetLabel(_text.Get(), engine::Fill(engine::Tr("BEST {score}"), {{"score", PlayerScript::MoneyText(best)}}), kInk);
}

void StageGoal::OnFrame() {
  if (_scoreMode) return;
  const StageState& stage = *StageStateOf(GetWorld());
  const int happy = stage._nowReautation;
  const int minimum = stage._reautationMinNumber;
  if (happy != _shownHappy || minimum != _shownMinimum) {
    // Must run before ShowGoal, which overwrites _shownHappy. The -1 start value keeps the first
    // display from hopping; a rise during a hop restarts it.
    if (_shownHappy >= 0 && happy > _shownHappy) _hop = kHopTime;
    ShowGoal(happy, minimum);
  }
  if (_hop <= 0.0f) return;
  _hop -= DeltaTime();
  // The heart jumps to almost 1.3 and shrinks evenly: with 0.15 s left it is 1 + 0.3 * 0.5 = 1.15.
  // The last step, at zero or below, sets exactly 1.
  const float s = 1.0f + kHopScale * (_hop > 0.0f ? _hop / kHopTime : 0.0f);
  if (engine::Node* heart = _heart.Get()) heart->SetLocalScale({s, s});
}

void StageGoal::ShowGoal(int happy, int minimum) {
  _shownHappy = happy;
  _shownMinimum = minimum;
  // Recomputed at every change, so the colours go back if the count drops below the minimum again.
  const bool reached = happy >= minimum;
  SetLabel(_text.Get(), GoalText(happy, minimum), reached ? kReached : kInk);
  // Green on the pale pill needs the dark outline every bright word has.
  if (auto* label = _text.Get() != nullptr ? _text.Get()->GetComponent<engine::Text>() : nullptr)
    label->SetOutline(reached ? kInk : engine::Color{0, 0, 0, 0});
  if (auto* heart = _heart.Get() != nullptr ? _heart.Get()->GetComponent<engine::Image>() : nullptr)
    heart->SetColor(reached ? kReached : kHeart);
}

}  // namespace game
