/*
 * Shows the first stage's tutorial pages one at a time and moves a pointing hand to whatever the
 * current page is about. Bind must find the overlay first; until then OneStageTutorial does
 * nothing. Each call to OneStageTutorial carries a step number that opens, turns or closes the
 * pages, and PointAt then measures the page's target, places the hand beside it and starts the
 * bobbing motion. A new page stops the previous bob, and closing the overlay makes the running one
 * end by itself.
 */
#include "game/progress/tutorial_script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/draw/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_state.h"
#include "game/guests/hamburger_manager.h"
#include "game/ingredients/ingredient_manager.h"
#include "game/ingredients/scene_lookup.h"

namespace game {

namespace {

// The first stage's pages "Text (n)", each with a frame, and the pointing hand.
BUNSTACK_SCENE_LOOKUP(kTutorialHand, kInGame, "StageTutorialCanvas/StageOne/Hand");
BUNSTACK_SCENE_LOOKUP(kFirstTutorialPage, kInGame, "StageTutorialCanvas/StageOne/Text (0)");
// PointAt uses only the last part of this path, since every page's frame goes by the same name.
BUNSTACK_SCENE_LOOKUP(kFirstTutorialFrame, kInGame, "StageTutorialCanvas/StageOne/Text (0)/Frame");
BUNSTACK_SCENE_LOOKUP(kLastTutorialPage, kInGame, "StageTutorialCanvas/StageOne/Text (5)");
BUNSTACK_SCENE_LOOKUP(kLastTutorialFrame, kInGame, "StageTutorialCanvas/StageOne/Text (5)/Frame");
BUNSTACK_SCENE_LOOKUP(kTimeBonusButton, kInGame, "UI Canvas/TimeUpButton");

std::string PageName(int page) { return "Text (" + std::to_string(page) + ")"; }

// What each page points at. A barrel is the one of the order's first topping.
constexpr std::string_view kFirstBarrel;
// Indexed by page, so the order here must match the numbers in the page names. kFirstBarrel is a
// marker rather than a path: Target works out the barrel from the current order.
constexpr std::array<std::string_view, TutorialScript::kPages> kPointAt = {
    kOrderBubble.path, kFirstBarrel, kFirstOrderCount.path, kBreadButton.path, kTimeBonusButton.path, kStageClock.path};
// World units: the gap between the fingertip and what it points at, the bob's reach and pace.
constexpr float kTipGap = 0.06f;
constexpr float kBobReach = 0.08f;
// Cycles per unit of time: at 1.6 one trip out and back takes 0.625.
constexpr float kBobRate = 1.6f;

struct Bounds {
  float left, bottom, right, top;
};

// What the node covers on screen, in world units: its UI rectangle, its picture, or its position.
Bounds BoundsOf(const engine::Node& node) {
  if (const auto* rect = node.GetComponent<engine::RectTransform>()) {
    const auto corners = rect->WorldCorners();
    // Starts from a real corner and widens over all of them, so the box is right whatever order
    // the corners come in, or if the rectangle is turned.
    Bounds b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const engine::Vec2& c : corners) {
      b.left = std::min(b.left, c.x);
      b.right = std::max(b.right, c.x);
      b.bottom = std::min(b.bottom, c.y);
      b.top = std::max(b.top, c.y);
    }
    return b;
  }
  const engine::Vec2 p = node.WorldPosition();
  if (const auto* sprite = node.GetComponent<engine::SpriteRenderer>()) {
    // A picture in the world, centred on its node.
    const engine::Vec2 size = sprite->Size();
    const engine::Vec2 scale = node.WorldScale();
    // Mirrored nodes have a negative scale; without the absolute value left and right would swap.
    // A width of 2 at scale -0.5 gives a half width of 0.5.
    const engine::Vec2 half{0.5f * std::fabs(size.x * scale.x), 0.5f * std::fabs(size.y * scale.y)};
    return {p.x - half.x, p.y - half.y, p.x + half.x, p.y + half.y};
  }
  return {p.x, p.y, p.x, p.y};
}

engine::Node* Target(engine::World& world, int page) {
  const std::string_view path = kPointAt[static_cast<std::size_t>(page)];
  // A path without a slash is a bare object name and goes through Find; the others are walked by
  // FindPath.
  if (path != kFirstBarrel) return path.find('/') == std::string_view::npos ? world.Find(path) : world.FindPath(path);
  engine::Node* hubNode = world.Find(kHamburgerManagerObject.Name());
  const auto* hub = hubNode != nullptr ? hubNode->GetComponent<HamburgerManager>() : nullptr;
  const engine::Node* order = hub != nullptr ? hub->_hamburgerObj.Get() : nullptr;
  // Child 1 of the order is its first topping, and its name is also the name of the barrel in the
  // row. With no order yet the result is null and PointAt hides the hand.
  const engine::Node* first = order != nullptr ? order->Child(1) : nullptr;
  return first != nullptr ? world.FindPath(std::string(kBarrelRow.path) + "/" + first->name) : nullptr;
}

void SetPage(engine::Node* overlay, int page, bool shown) {
  engine::Node* text = overlay ? overlay->FindChild(PageName(page)) : nullptr;
  if (text) text->SetActive(shown);
}

}  // namespace

void TutorialScript::OnFirstFrame() { Bind(); }

// For another tutorial the overlay stays unset and no pages open.
void TutorialScript::Bind() {
  if (StageStateOf(GetWorld())->_tutorialList != DataCollection::ETutorialStage::ONESTAGE) return;
  engine::Node* overlay = GetNode().FindChild(kTutorialPages.Name());
  _tutorialObj = overlay ? overlay->Ref() : engine::NodeRef();
}

// Steps run from 0 to kPages: 0 opens page 0, 1 swaps page 0 for page 1, and kPages closes the
// overlay. Other numbers are ignored.
void TutorialScript::OneStageTutorial(int next, DataCollection::ETutorialStage eTutorial) {
  if (eTutorial != DataCollection::ETutorialStage::ONESTAGE) return;
  engine::Node* overlay = _tutorialObj.Get();
  if (!overlay) return;
  if (next == 0) {
    // Activated before PointAt because Bob quits when it finds the overlay inactive.
    overlay->SetActive(true);
    SetPage(overlay, 0, true);
    PointAt(0);
  } else if (next >= 1 && next < kPages) {
    SetPage(overlay, next - 1, false);
    SetPage(overlay, next, true);
    PointAt(next);
  } else if (next == kPages) {
    overlay->SetActive(false);
  }
}

void TutorialScript::PointAt(int page) {
  engine::Node* overlay = _tutorialObj.Get();
  engine::Node* hand = overlay != nullptr ? overlay->FindChild(kTutorialHand.Name()) : nullptr;
  if (hand == nullptr) return;
  // Two bobs at once would pull the hand between the old target and the new one.
  StopSequence(_bob);
  engine::World& world = GetWorld();
  engine::Node* target = Target(world, page);
  const engine::Node* text = overlay->FindChild(PageName(page));
  const engine::Node* frame = text != nullptr ? text->FindChild(kFirstTutorialFrame.Name()) : nullptr;
  if (target == nullptr || !target->ActiveInHierarchy() || frame == nullptr) {
    hand->SetActive(false);
    return;
  }
  const Bounds aim = BoundsOf(*target);
  const Bounds pageBounds = BoundsOf(*frame);
  const Bounds self = BoundsOf(*hand);
  // Half the hand's height, to place its middle so that the fingertip, not the centre, sits at the
  // gap.
  const float half = 0.5f * (self.top - self.bottom);
  const float x = 0.5f * (aim.left + aim.right);
  // Over a target below the page, pointing down; otherwise under it, pointing up, so the hand
  // never lies on the page's text.
  const bool down = aim.top < pageBounds.bottom;
  // For a target top at 1.0 and a half height of 0.5, the hand rests at 1.56 with its tip at 1.06.
  // The bob reaches 0.08, so the tip dips 0.02 past the edge.
  const engine::Vec2 rest =
      down ? engine::Vec2{x, aim.top + kTipGap + half} : engine::Vec2{x, aim.bottom - kTipGap - half};
  hand->SetLocalRotation(down ? 180.0f : 0.0f);
  hand->SetWorldPosition(rest);
  hand->SetActive(true);
  _bob = StartSequence("TutorialScript.Bob", Bob(rest, down ? -1.0f : 1.0f));
}

// Looks the hand up again every frame, since the scene may drop it between frames. Each position
// is worked out from rest, so the motion can't drift.
engine::Sequence TutorialScript::Bob(engine::Vec2 rest, float direction) {
  for (float t = 0.0f;; t += DeltaTime()) {
    engine::Node* overlay = _tutorialObj.Get();
    engine::Node* hand = overlay != nullptr ? overlay->FindChild(kTutorialHand.Name()) : nullptr;
    if (hand == nullptr || !overlay->ActiveSelf()) co_return;
    // Towards what it points at and back.
    const float reach = kBobReach * 0.5f * (1.0f - std::cos(t * kBobRate * 6.2831853f));
    hand->SetWorldPosition({rest.x, rest.y + direction * reach});
    co_await engine::NextFrame();
  }
}

}  // namespace game
