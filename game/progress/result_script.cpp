#include "game/progress/result_script.h"

#include <charconv>
#include <iterator>
#include <string_view>

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/flow_calls.h"
#include "game/core/play_state.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_phase.h"
#include "game/core/stage_state.h"
#include "game/progress/daily_stage.h"
#include "game/progress/result_breakdown.h"
#include "game/progress/stage_catalogue.h"
#include "game/services/advertisings_manager.h"
#include "game/shell/fade_in_out_manager.h"

namespace game {

namespace {

// On the option canvas: the result panel second, its tally first; the tally holds the pleased
// and the displeased guests' icons and, after them, the slots the icons move to. An icon is
// found by guest name and shows its count label first.
#define BUNSTACK_RESULT(name, path, ...) \
  BUNSTACK_SCENE_LOOKUP(name, kInGame, "Option Canvas/Background" path __VA_OPT__(, ) __VA_ARGS__)
BUNSTACK_RESULT(kTally, "/Tally", 0);
BUNSTACK_RESULT(kPleased, "/Tally/Reputation", 0);
BUNSTACK_RESULT(kDispleased, "/Tally/Complain", 1);
BUNSTACK_RESULT(kPleasedSlots, "/Tally/ReputationSlots", 2);
BUNSTACK_RESULT(kDispleasedSlots, "/Tally/ComplainSlots", 3);
BUNSTACK_RESULT(kWomanCount, "/Tally/Reputation/BlackWoman/Count", 0);
BUNSTACK_RESULT(kGangCount, "/Tally/Reputation/Gang/Count", 0);
BUNSTACK_RESULT(kGrandmotherCount, "/Tally/Reputation/Grandmother/Count", 0);
BUNSTACK_RESULT(kRockerCount, "/Tally/Reputation/Rocker/Count", 0);
BUNSTACK_RESULT(kTricksterCount, "/Tally/Reputation/GimmickGuest_0/Count", 0);
BUNSTACK_RESULT(kDispleasedTricksterCount, "/Tally/Complain/GimmickGuest_0/Count", 0);
BUNSTACK_RESULT(kResultTitle, "/Ribbon/Title");
BUNSTACK_RESULT(kNextButton, "/NextButton");
BUNSTACK_RESULT(kRetryButton, "/RetryButton");
BUNSTACK_RESULT(kNewBest, "/NewBest");
BUNSTACK_RESULT(kContinueButton, "/ContinueButton");
// A clear spells its money out; a failure says instead which goal it missed.
BUNSTACK_RESULT(kBreakdown, "/Result/Breakdown");
BUNSTACK_RESULT(kEarnedLabel, "/Result/EarnedLabel");
BUNSTACK_RESULT(kReason, "/Result/Reason");
#undef BUNSTACK_RESULT

engine::NodeRef RefOf(engine::Node* node) { return node ? node->Ref() : engine::NodeRef(); }

// TRANSLATORS: the result panel's ribbon title (bold, about 600 units wide).
constexpr const char* kClearTitle = engine::TrNoop("STAGE CLEAR");
// TRANSLATORS: the result panel's ribbon title of a failed stage (bold, about 600 units wide).
constexpr const char* kFailTitle = engine::TrNoop("FAILED");
// The stars come out one every half second (the stage manager's reveal); the cue follows them.
constexpr float kStarSeconds = 0.5f;
constexpr float kNewBestPause = 0.3f;
// Reference units between the middles of two neighbouring buttons of the panel's row.
constexpr float kButtonPitch = 320.0f;

// Anchored positions of the slot markers under `slots`, in child order.
std::vector<engine::Vec2> SlotPositions(engine::Node* slots) {
  std::vector<engine::Vec2> out;
  // Without a slot holder the list stays empty, and Tally then counts every kind of that row as
  // past the last slot.
  if (!slots) return out;
  out.reserve(slots->ChildCount());
  for (const auto& child : slots->Children()) {
    const auto* rect = child->GetComponent<engine::RectTransform>();
    out.push_back(rect ? rect->AnchoredPosition() : child->LocalPosition());
  }
  return out;
}

// Tally passes a non-null icon, so a reference whose node is gone cannot match.
bool Listed(const std::vector<engine::NodeRef>& list, const engine::Node* icon) {
  for (const engine::NodeRef& ref : list)
    if (ref.Get() == icon) return true;
  return false;
}

}  // namespace

void ResultScript::OnCreate() {
  engine::Node* panel = GetNode().Child(kResultPanel.Index());
  _backgroundObj = RefOf(panel);
  engine::Node* tally = panel ? panel->Child(kTally.Index()) : nullptr;
  _reautation = RefOf(tally ? tally->Child(kPleased.Index()) : nullptr);
  _listReautation.clear();
  _reautationPos = SlotPositions(tally ? tally->Child(kPleasedSlots.Index()) : nullptr);
  _complain = RefOf(tally ? tally->Child(kDispleased.Index()) : nullptr);
  _listComplain.clear();
  _complainPos = SlotPositions(tally ? tally->Child(kDispleasedSlots.Index()) : nullptr);
}

void ResultScript::OnFrame() {
  if (_oneUI) return;
  engine::World& world = GetWorld();
  const PlayState& gm = *PlayStateOf(world);
  // Only an ended stage settles, never a left one. A guest still being judged or leaving may
  // change the tallies and the money: wait for it.
  if (!StageMaySettle(world) || gm._notGameOver) return;
  _oneUI = true;
  if (engine::Node* panel = _backgroundObj.Get()) panel->SetActive(true);
  flow::SettleStage(world);
  ShowOutcome();
}

void ResultScript::ShowOutcome() {
  engine::Node* panel = _backgroundObj.Get();
  if (!panel) return;
  const StageState& stage = *StageStateOf(GetWorld());
  const bool cleared = stage._stageClear;
  if (engine::Node* title = panel->FindPath(kResultTitle.Below(kResultPanel)))
    if (auto* text = title->GetComponent<engine::Text>()) text->SetText(engine::Tr(cleared ? kClearTitle : kFailTitle));
  // Next only where there is a next stage in the same collection to open; the daily stage has
  // none, whichever catalogue stage it plays.
  const auto collection = stage.GSEStageCollection();
  const int played = stage._nowStage[CollectionIndex(collection)];
  const bool hasNext = cleared && !stage.GSInfinityMode() && !DailyRun::Of(GetWorld()).IsTheDaily() &&
                       played + 1 < StageCountOf(collection);
  if (engine::Node* next = panel->FindChild(kNextButton.Name())) next->SetActive(hasNext);
  // The buttons shown stand centred in their row: Retry, OK and Next, or Retry and OK.
  const float firstX = hasNext ? -kButtonPitch : -0.5f * kButtonPitch;
  const std::string_view row[] = {kRetryButton.Name(), kContinueButton.Name(), kNextButton.Name()};
  for (std::size_t i = 0; i < std::size(row); ++i)
    if (engine::Node* button = panel->FindChild(row[i]))
      if (auto* rect = button->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({firstX + kButtonPitch * static_cast<float>(i), rect->AnchoredPosition().y});
  for (const std::string_view part : {kBreakdown.Below(kResultPanel), kEarnedLabel.Below(kResultPanel)})
    if (engine::Node* node = panel->FindPath(part)) node->SetActive(cleared);
  if (engine::Node* reason = panel->FindPath(kReason.Below(kResultPanel))) {
    reason->SetActive(!cleared);
    if (auto* text = reason->GetComponent<engine::Text>(); text != nullptr && !cleared)
      text->SetText(FailureReasonText(stage._nowReautation, stage._reautationMinNumber));
  }
  if (stage._newBest)
    StartSequence("ShowNewBest", ShowNewBest(kStarSeconds * static_cast<float>(stage._resultStars) + kNewBestPause));
}

engine::Sequence ResultScript::ShowNewBest(float delay) {
  co_await engine::Wait{delay};
  // The panel is looked up after the wait, not before it, because it may have gone in the
  // meantime.
  engine::Node* panel = _backgroundObj.Get();
  if (engine::Node* cue = panel ? panel->FindChild(kNewBest.Name()) : nullptr) cue->SetActive(true);
}

void ResultScript::ReputationGuest(const std::string& guestName) {
  // Guests are tallied as they are judged, which is only while the stage runs.
  if (!StageRuns(GetWorld())) return;
  ++StageStateOf(GetWorld())->_nowReautation;
  Tally(guestName, _reautation.Get(), _listReautation, _reautationPos, _reautationCount);
}

void ResultScript::ComplainGuest(const std::string& guestName) {
  if (!StageRuns(GetWorld())) return;
  Tally(guestName, _complain.Get(), _listComplain, _complainPos, _complainCount);
}

// `list` holds each kind met so far, with or without a slot, while `placed` counts the slots in
// use. Both belong to the caller's row, so the two rows fill independently.
void ResultScript::Tally(const std::string& guestName, engine::Node* parent, std::vector<engine::NodeRef>& list,
                         const std::vector<engine::Vec2>& slots, int& placed) {
  engine::Node* icon = parent ? parent->FindChild(guestName) : nullptr;
  if (!icon) return;
  if (Listed(list, icon)) {
    // The first guest of a kind shows just the icon; the counter appears with the second. It adds
    // one to whatever text the label already holds, so a label that starts at "1" then reads "2".
    if (engine::Node* counter = icon->Child(kWomanCount.Index())) {
      counter->SetActive(true);
      if (auto* text = counter->GetComponent<engine::Text>()) text->SetText(ChangeAdd(text->GetText()));
    }
    return;
  }
  // Listed before the slot check, so that a kind without a slot is recognised when it comes again.
  list.push_back(icon->Ref());
  // Slots fill in the order kinds first appear; a kind past the last slot is tallied unseen.
  if (placed >= static_cast<int>(slots.size())) return;
  icon->SetActive(true);
  if (auto* rect = icon->GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition(slots[static_cast<std::size_t>(placed)]);
  else
    icon->SetLocalPosition(slots[static_cast<std::size_t>(placed)]);
  // Reached only when an icon was placed, which keeps `placed` equal to the index of the next free
  // slot.
  ++placed;
}

void ResultScript::StageSceneGo() {
  engine::World& world = GetWorld();
  PlayState& gm = *PlayStateOf(world);
  if (gm._fadeAction) return;
  // The ad plays over the fade and the scene change.
  if (StageStateOf(world)->GSAdvertismentStage()) AdvertisingsManager::GetInstance(world)->AdvertismentStart();
  gm._fadeAction = true;
  FadeInOutManager::GetInstance(world)->FadeOutStart();
}

void ResultScript::RetryButton() {
  if (PlayStateOf(GetWorld())->_fadeAction) return;
  StageStateOf(GetWorld())->_resultFollowUp = StageState::EResultFollowUp::RETRY;
  StageSceneGo();
}

void ResultScript::NextButton() {
  if (PlayStateOf(GetWorld())->_fadeAction) return;
  StageStateOf(GetWorld())->_resultFollowUp = StageState::EResultFollowUp::NEXT;
  StageSceneGo();
}

// std::from_chars does not skip leading spaces, so they are stepped over by hand. It stops at the
// first non-digit and leaves the value at 0 when it finds no number: " 7x" becomes "8" and an
// empty string becomes "1".
std::string ResultScript::ChangeAdd(const std::string& str) {
  int value = 0;
  const char* begin = str.data();
  while (begin != str.data() + str.size() && *begin == ' ') ++begin;
  (void)std::from_chars(begin, str.data() + str.size(), value);
  return std::to_string(value + 1);
}

}  // namespace game
