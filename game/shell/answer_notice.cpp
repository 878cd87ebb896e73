/*
 * Shows a short text that hides itself again, and offers two refusal motions and a sound. Each
 * motion steps through a table of offsets and checks its node again after every wait, stopping if
 * the node is gone.
 */
#include "game/shell/answer_notice.h"

#include <array>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/scene_lookups.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

// A notice's label is its first child.
BUNSTACK_SCENE_LOOKUP(kMapNoticeText, kInStageMap, "StageCanvas/Notice/Text", 0);
BUNSTACK_SCENE_LOOKUP(kGarageNoticeText, kInStageMap, "Option Canvas/TruckMenu/TruckBackground/Notice/Text", 0);
// Show uses one index for both notices, so the build has to stop if their label positions ever
// differ.
static_assert(kMapNoticeText.Index() == kGarageNoticeText.Index());

constexpr float kStep = 0.05f;
// Offsets per step: degrees for a wobble, canvas units for a shake; each ends where it began.
constexpr std::array<float, 8> kWobbleDegrees = {8.0f, -8.0f, 6.0f, -6.0f, 4.0f, -3.0f, 1.5f, 0.0f};
constexpr std::array<float, 8> kShakeUnits = {14.0f, -14.0f, 10.0f, -10.0f, 6.0f, -6.0f, 2.0f, 0.0f};

}  // namespace

void AnswerNotice::Show(const std::string& text) {
  GetNode().SetActive(true);
  if (engine::Node* label = GetNode().Child(kMapNoticeText.Index()))
    if (auto* t = label->GetComponent<engine::Text>()) t->SetText(text);
  // Dropping the earlier timer gives the new text its full time; otherwise the first wait would
  // hide it early.
  StopAllSequences();
  StartSequence("AnswerNotice.HideLater", HideLater());
}

engine::Sequence AnswerNotice::HideLater() {
  co_await engine::Wait{kShowSeconds};
  GetNode().SetActive(false);
}

engine::Sequence AnswerNotice::Wobble(engine::NodeRef node) {
  for (float degrees : kWobbleDegrees) {
    engine::Node* n = node.Get();
    if (!n) co_return;
    n->SetLocalRotation(degrees);
    co_await engine::Wait{kStep};
  }
}

engine::Sequence AnswerNotice::Shake(engine::NodeRef node, engine::Vec2 home) {
  for (float dx : kShakeUnits) {
    engine::Node* n = node.Get();
    if (!n) co_return;
    // Offsets are added to home, not to the current position, so they do not pile up: with home.x
    // at 100 the node visits 114, 86, 110 and finally 100.
    n->SetLocalPosition({home.x + dx, home.y});
    co_await engine::Wait{kStep};
  }
}

void AnswerNotice::PlayNo(engine::World& world) { SoundManager::GetInstance(world)->PlayEffectSound(kNoSound); }

}  // namespace game
