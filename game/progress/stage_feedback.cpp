#include "game/progress/stage_feedback.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/core/shared_lookups.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

BUNSTACK_SCENE_LOOKUP(kFeedbackCanvas, kInGame, "FeedbackCanvas");
BUNSTACK_SCENE_LOOKUP(kPop, kInGame, "FeedbackCanvas/Pop");
BUNSTACK_SCENE_LOOKUP(kPopWord, kInGame, "FeedbackCanvas/Pop/Word");
BUNSTACK_SCENE_LOOKUP(kPopPill, kInGame, "FeedbackCanvas/Pop/Pill");
BUNSTACK_SCENE_LOOKUP(kSaleFlyer, kInGame, "FeedbackCanvas/Sale");
BUNSTACK_SCENE_LOOKUP(kBonusFlyer, kInGame, "FeedbackCanvas/Bonus");
// Where the sale's money flies to.
BUNSTACK_SCENE_LOOKUP(kSaleTarget, kInGame, "UI Canvas/PlayerMoney");

// World units. The next guest's bubble and patience pill go up above the counter while the
// served guest is still leaving, so the word pops on the counter to the left of the guest and
// rises a little, and the sale starts under it and flies up the left side to the money label:
// neither crosses the next order. A fever bonus starts at the counter in front of the guest
// (a fever order is the same for every guest and has no patience pill).
constexpr engine::Vec2 kWordPlace{-0.75f, 0.85f};
constexpr float kWordRise = 0.35f;
constexpr engine::Vec2 kSalePlace{-0.75f, 0.3f};
constexpr float kFloatUp = 0.55f;
// The word's pop: up to 120 % in this long, then back to its size.
constexpr float kPopGrow = 0.12f;
constexpr float kPopSettle = 0.25f;
constexpr float kPopPeak = 1.2f;
// A failed word shakes sideways twice in this long, by this far (world units).
constexpr float kShakeTime = 0.4f;
constexpr float kShakeWidth = 0.12f;
// Everything fades out over the last part of its time.
constexpr float kFadeFrom = 0.6f;
// A float holds still this long before it flies.
constexpr float kFloatHold = 0.25f;
constexpr float kSoundVolume = 0.6f;

void SetAlpha(engine::Node* node, float alpha) {
  if (node == nullptr) return;
  // Clamped before rounding so the result fits a byte; an alpha of 0.5 becomes 127.5 and rounds to
  // 128.
  const auto a = static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(alpha, 0.0f, 1.0f)));
  // Only the node's own graphics change, not its children's, which is why PopWord fades the word
  // and the pill separately.
  for (const auto& c : node->Components())
    if (auto* graphic = engine::ComponentCast<engine::Graphic>(c.get())) {
      engine::Color color = graphic->GetColor();
      color.a = a;
      graphic->SetColor(color);
    }
}

// Full until 60 % of the time, then a straight line to 0: with a total of 1 s, t = 0.8 gives 1 -
// 0.2 / 0.4 = 0.5.
float FadeAt(float t, float total) {
  const float from = kFadeFrom * total;
  return t <= from ? 1.0f : 1.0f - (t - from) / (total - from);
}

// Eases in and out: 0.25 gives about 0.16 and 0.5 gives 0.5. Callers rely on the clamp, as they
// pass values below 0 and above 1.
float Smooth(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

engine::NodeRef ChildRef(engine::Node* parent, std::string_view name) {
  engine::Node* child = parent != nullptr ? parent->FindChild(name) : nullptr;
  return child != nullptr ? child->Ref() : engine::NodeRef{};
}

}  // namespace

// Gives nullptr in a scene without the canvas or the component, so callers have to check.
StageFeedback* StageFeedback::Find(engine::World& world) {
  engine::Node* canvas = world.Find(kFeedbackCanvas.Name());
  return canvas != nullptr ? canvas->GetComponent<StageFeedback>() : nullptr;
}

void StageFeedback::OnCreate() {
  engine::Node& self = GetNode();
  _pop = ChildRef(&self, kPop.Name());
  // The word and the pill are children of the pop node, so _pop must be bound first.
  _word = ChildRef(_pop.Get(), kPopWord.Name());
  _pill = ChildRef(_pop.Get(), kPopPill.Name());
  _sale = ChildRef(&self, kSaleFlyer.Name());
  _bonus = ChildRef(&self, kBonusFlyer.Name());
  for (engine::Node* n : {_pop.Get(), _sale.Get(), _bonus.Get()})
    if (n != nullptr) n->SetActive(false);
}

engine::Vec2 StageFeedback::Over(const engine::Node* guest, float up) {
  // The front place of the line, for a guest already gone.
  const engine::Vec2 base = guest != nullptr ? guest->WorldPosition() : engine::Vec2{1.27f, 0.8f};
  return {base.x, base.y + up};
}

void StageFeedback::Judged(DataCollection::EGuestJudgment judgment, const engine::Node* /*guest*/, int sale) {
  const JudgmentLook& look = LookOf(judgment);
  if (look.word.empty()) return;
  StopSequence(_popRun);
  _popRun = StartSequence("StageFeedback.PopWord", PopWord(look, kWordPlace));
  SoundManager::GetInstance(GetWorld())->PlayEffectSound(look.passed ? kPassSound : kFailSound, kSoundVolume);
  if (sale == 0) return;
  if (engine::Node* label = _sale.Get())
    if (auto* text = label->GetComponent<engine::Text>()) {
      text->SetText(SaleText(sale));
      text->SetColor(sale > 0 ? kMoneyGained : kMoneyLost);
    }
  StopSequence(_saleRun);
  _saleRun = StartSequence("StageFeedback.Sale", FloatTo(_sale, kSalePlace, kSaleTarget.path));
}

void StageFeedback::FeverBonus(int bonus, const engine::Node* guest) {
  if (engine::Node* label = _bonus.Get())
    if (auto* text = label->GetComponent<engine::Text>()) text->SetText(SaleText(bonus));
  StopSequence(_bonusRun);
  _bonusRun = StartSequence("StageFeedback.Bonus", FloatTo(_bonus, Over(guest, kFloatUp), kSaleTarget.path));
  SoundManager::GetInstance(GetWorld())->PlayEffectSound(kPassSound, kSoundVolume);
}

engine::Sequence StageFeedback::PopWord(JudgmentLook look, engine::Vec2 at) {
  engine::Node* pop = _pop.Get();
  if (pop == nullptr) co_return;
  if (engine::Node* word = _word.Get())
    if (auto* text = word->GetComponent<engine::Text>()) {
      text->SetText(engine::Tr(look.word));
      text->SetColor(look.fill);
    }
  if (engine::Node* pill = _pill.Get()) pill->SetActive(look.pill);
  pop->SetActive(true);
  for (float t = 0.0f; t < kWordTime; t += DeltaTime()) {
    float scale = 1.0f;
    engine::Vec2 p = at;
    if (look.passed) {
      scale = t < kPopGrow ? kPopPeak * t / kPopGrow
                           : kPopPeak + (1.0f - kPopPeak) * Smooth((t - kPopGrow) / (kPopSettle - kPopGrow));
      p.y += kWordRise * Smooth(t / kWordTime);
    } else if (t < kShakeTime) {
      p.x += kShakeWidth * std::sin(t / kShakeTime * 4.0f * 3.14159265f);
    }
    if (pop = _pop.Get(); pop == nullptr) co_return;
    pop->SetWorldPosition(p);
    pop->SetLocalScale({scale * look.size, scale * look.size});
    SetAlpha(_word.Get(), FadeAt(t, kWordTime));
    SetAlpha(_pill.Get(), FadeAt(t, kWordTime));
    co_await engine::NextFrame();
  }
  if (pop = _pop.Get(); pop != nullptr) pop->SetActive(false);
}

engine::Sequence StageFeedback::FloatTo(engine::NodeRef label, engine::Vec2 from, std::string_view target) {
  engine::Node* node = label.Get();
  if (node == nullptr) co_return;
  // The target is looked up once, before the first wait, so a goal that moves later is not
  // followed. With no goal the label stays at its start and still grows and fades.
  const engine::Node* goal = GetWorld().FindPath(target);
  const engine::Vec2 to = goal != nullptr ? goal->WorldPosition() : from;
  node->SetActive(true);
  for (float t = 0.0f; t < kFloatTime; t += DeltaTime()) {
    if (node = label.Get(); node == nullptr) co_return;
    // Negative during the hold, which Smooth clamps to 0, so the label rests at `from` for the
    // first 0.25 s.
    const float fly = Smooth((t - kFloatHold) / (kFloatTime - kFloatHold));
    node->SetWorldPosition({from.x + (to.x - from.x) * fly, from.y + (to.y - from.y) * fly});
    const float grow = std::min(1.0f, t / kPopGrow);
    node->SetLocalScale({grow, grow});
    SetAlpha(node, FadeAt(t, kFloatTime));
    co_await engine::NextFrame();
  }
  if (node = label.Get(); node != nullptr) node->SetActive(false);
}

}  // namespace game
