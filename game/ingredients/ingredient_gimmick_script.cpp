/*
 * Plays each trick as a run of the hands combined with a barrel swap, a lid or decoys. The hands
 * sequence and the swap sequence meet in _fastSuccess: the hands hold it true while they move, the
 * swap glides for that long, then snaps into place and calls RunFollowUp for the next step. Lids
 * and decoys laid without a swap appear at once, while the hands are still moving. The button
 * lists must be filled before a trick is called; lists that are too short make it skip the swap,
 * lid or decoys.
 */
#include "game/ingredients/ingredient_gimmick_script.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/ingredients/scene_lookup.h"

namespace game {

namespace {

BUNSTACK_SCENE_LOOKUP(kLeftHand, kInGame, "GuestGimmickHandCanvas/GuestGimmickHand/Hand_Left");
BUNSTACK_SCENE_LOOKUP(kRightHand, kInGame, "GuestGimmickHandCanvas/GuestGimmickHand/Hand_Right");
// Hand travel per move and the heights it turns at, in canvas units.
constexpr float kHandStep = 80.0f;
constexpr float kHandInward = 40.0f;
constexpr float kHandDeep = -577.0f;
constexpr float kHandShallow = -300.0f;
// Equals the y of both rest positions, so the last upward loop stops where the hands began.
constexpr float kHandRestY = -45.0f;
// Short enough to mean "next frame" at any frame rate.
constexpr float kMoveWait = 0.0005f;
// Also lengthens the swap's glide, because _fastSuccess is cleared only after this pause.
constexpr float kHideWait = 0.05f;
// Share of the remaining distance covered per second: at 60 frames a second, t is 8 / 60, about
// 0.13 per frame.
constexpr float kGlideRate = 8.0f;

// The clamp keeps a long frame from overshooting: 0.2 s at rate 8 gives 1.6, which becomes 1 and
// lands on the target.
engine::Vec2 Lerp(engine::Vec2 from, engine::Vec2 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return from + (to - from) * t;
}

}  // namespace

// An index outside the table is pulled to its nearest end, so -1 gives the first template's path.
std::string IngredientGimmickScript::TemplatePath(int index) {
  return std::string(kToppings[static_cast<std::size_t>(std::clamp(index, 0, kTemplateCount - 1))].decoyTemplate);
}

void IngredientGimmickScript::OnFirstFrame() {
  LoadUIButtonTemplates();
  FindSceneObjects();
  _lidCount = 0;
}

void IngredientGimmickScript::LoadUIButtonTemplates() {
  _uiButtonTemplates = {};
  engine::Resources* resources = GetWorld().GetServices().resources;
  if (resources == nullptr) return;
  for (int i = 0; i < kTemplateCount; ++i) {
    const std::string path = TemplatePath(i);
    _uiButtonTemplates[static_cast<std::size_t>(i)] = resources->LoadJson(path);
    // A missing template stays null and is tried again when a decoy of that kind is wanted.
    if (_uiButtonTemplates[static_cast<std::size_t>(i)] == nullptr)
      engine::Log::Warning("missing decoy template " + path);
  }
}

// Run again by BeginHands and LayLid when a reference has gone empty, so scene objects created
// later are still found.
void IngredientGimmickScript::FindSceneObjects() {
  engine::World& world = GetWorld();
  _guestGimmickHandLeft = RefToNode(world.FindPath(kLeftHand.path));
  _guestGimmickHandRight = RefToNode(world.FindPath(kRightHand.path));
  _uiCanvas_2 = RefToNode(world.Find(kBarrelLids.Name()));
}

// The upper bound of Range is exclusive, so this draws 1 or 2.
int IngredientGimmickScript::DrawOneOrTwo() { return GetWorld().GetRandom().Range(1, 3); }

// --- the hands ------------------------------------------------------------------------------

void IngredientGimmickScript::BeginHands() {
  if (_guestGimmickHandLeft.Get() == nullptr || _guestGimmickHandRight.Get() == nullptr) FindSceneObjects();
  // One pair of hands at a time: a new trick takes them over.
  if (hands_ != 0) StopSequence(hands_);
  hands_ = StartSequence("IngredientGimmickScript.StartGimmickHand",
                         StartGimmickHand(_guestGimmickHandLeft, _guestGimmickHandRight));
}

engine::Sequence IngredientGimmickScript::StartGimmickHand(engine::NodeRef left, engine::NodeRef right) {
  // A swap keeps gliding while this is true, so both ways out of this sequence have to clear it.
  _fastSuccess = true;
  engine::Node* l = left.Get();
  engine::Node* r = right.Get();
  if (l == nullptr || r == nullptr) {
    // No hands in this scene: the trick still happens, at once.
    _fastSuccess = false;
    co_return;
  }
  l->SetActive(true);
  r->SetActive(true);
  l->SetLocalPosition(kLeftHandRest);
  r->SetLocalPosition(kRightHandRest);
  // dx is the left hand's; the right hand mirrors it.
  auto move = [&](float dx, float dy) -> bool {
    // The nodes are looked up again on each move because they may have been destroyed during a
    // wait; false then ends the calling loop.
    l = left.Get();
    r = right.Get();
    if (l == nullptr || r == nullptr) return false;
    l->SetLocalPosition(l->LocalPosition() + engine::Vec2{dx, dy});
    r->SetLocalPosition(r->LocalPosition() + engine::Vec2{-dx, dy});
    return true;
  };
  // From y -45 the loops below take 7 steps down to -605, 4 up to -285 while each hand shifts 160
  // sideways (left x 325 to 165), 4 down to -605 and 7 up to -45. A lost left hand reads as
  // resting, so no loop can run on without it.
  auto leftY = [&] { return left.Get() != nullptr ? left.Get()->LocalPosition().y : kHandRestY; };

  while (leftY() > kHandDeep && move(0.0f, -kHandStep)) co_await engine::Wait(kMoveWait);
  while (leftY() < kHandShallow && move(-kHandInward, kHandStep)) co_await engine::Wait(kMoveWait);
  while (leftY() > kHandDeep && move(0.0f, -kHandStep)) co_await engine::Wait(kMoveWait);
  while (leftY() < kHandRestY && move(0.0f, kHandStep)) co_await engine::Wait(kMoveWait);

  if ((l = left.Get()) != nullptr) l->SetLocalPosition(kLeftHandRest);
  if ((r = right.Get()) != nullptr) r->SetLocalPosition(kRightHandRest);
  co_await engine::Wait(kHideWait);
  if ((l = left.Get()) != nullptr) l->SetActive(false);
  if ((r = right.Get()) != nullptr) r->SetActive(false);
  _fastSuccess = false;
}

// --- position change ------------------------------------------------------------------------

bool IngredientGimmickScript::BeginPosChange(FollowUp followUp, int count, bool lid) {
  const int open = static_cast<int>(_ingredientButtonObj.size());
  const int slots = static_cast<int>(_ingredientNotButtonObj.size());
  // Both lists start with the open buttons, so a different index is a different slot; with
  // fewer than two slots there is nothing to swap with.
  if (open < 1 || slots < 2) {
    engine::Log::Info("gimmick: no two barrel slots to swap, swap skipped");
    return false;
  }
  engine::Random& random = GetWorld().GetRandom();
  // The first pick is an open button and the second is any slot, so a swap may involve a closed
  // barrel but never two of them. With one open button and two slots, a is 0 and b is redrawn
  // until it is 1.
  const int a = random.Range(0, open);
  int b = random.Range(0, slots);
  while (b == a) b = random.Range(0, slots);
  engine::NodeRef one = _ingredientButtonObj[static_cast<std::size_t>(a)];
  engine::NodeRef two = _ingredientNotButtonObj[static_cast<std::size_t>(b)];
  if (one.Get() == nullptr || two.Get() == nullptr) return false;
  // Both targets are fixed before anything moves; aiming at the other button's live position would
  // make the two meet halfway.
  const engine::Vec2 p1 = one.Get()->WorldPosition();
  const engine::Vec2 p2 = two.Get()->WorldPosition();
  // The hands go first because the swap tests _fastSuccess as soon as it runs.
  BeginHands();
  StartSequence("IngredientGimmickScript.StartPosChange", StartPosChange(one, two, p1, p2, followUp, count, lid));
  return true;
}

engine::Sequence IngredientGimmickScript::StartPosChange(engine::NodeRef targetOne, engine::NodeRef targetTwo,
                                                         engine::Vec2 targetOneVector, engine::Vec2 targetTwoVector,
                                                         FollowUp followUp, int count, bool lid) {
  while (_fastSuccess) {
    const float t = DeltaTime() * kGlideRate;
    if (engine::Node* one = targetOne.Get()) one->SetWorldPosition(Lerp(one->WorldPosition(), targetTwoVector, t));
    if (engine::Node* two = targetTwo.Get()) two->SetWorldPosition(Lerp(two->WorldPosition(), targetOneVector, t));
    co_await engine::NextFrame();
  }
  // The glide only closes part of the gap each frame, so the exact exchange is made here. With no
  // hands in the scene, this is the whole swap.
  if (engine::Node* one = targetOne.Get()) one->SetWorldPosition(targetTwoVector);
  if (engine::Node* two = targetTwo.Get()) two->SetWorldPosition(targetOneVector);
  // Runs after the snap so that a lid or decoy is placed by the buttons' new positions.
  RunFollowUp(followUp, count, lid);
}

void IngredientGimmickScript::RunFollowUp(FollowUp followUp, int count, bool lid) {
  // Repeat counts down through new swaps: a count of 3 swaps, calls again with 2, then with 1, and
  // stops after three swaps in all. The other two cases start the hands a second time for the lid
  // or decoys.
  switch (followUp) {
    case FollowUp::Repeat:
      if (count > 1) GimmickToppingBarrelPosRot(count - 1);
      break;
    case FollowUp::LidOrDecoys:
      if (lid)
        GimmickToppingLid();
      else
        GimmickToppingSelectText(DrawOneOrTwo());
      break;
    case FollowUp::LidAndDecoys:
      GimmickToppingLidAndSelect();
      break;
  }
}

void IngredientGimmickScript::GimmickToppingBarrelPosRot(int gimmickCount) {
  (void)BeginPosChange(FollowUp::Repeat, gimmickCount, false);
}

void IngredientGimmickScript::GimmickToppingPosAndLid(bool lid) {
  // Without a swap the rest of the trick still plays.
  if (!BeginPosChange(FollowUp::LidOrDecoys, 1, lid)) RunFollowUp(FollowUp::LidOrDecoys, 1, lid);
}

void IngredientGimmickScript::GimmickToppingAll() {
  // A started swap runs the follow-up itself, so it is called here only on false; otherwise the
  // lid and decoys would be laid twice.
  if (!BeginPosChange(FollowUp::LidAndDecoys, 1, false)) RunFollowUp(FollowUp::LidAndDecoys, 1, false);
}

// --- lids and decoys ------------------------------------------------------------------------

void IngredientGimmickScript::LayLid(bool tilt) {
  if (_uiCanvas_2.Get() == nullptr) FindSceneObjects();
  engine::Node* lids = _uiCanvas_2.Get();
  if (_ingredientButtonObj.empty() || lids == nullptr || lids->ChildCount() == 0) return;
  engine::Random& random = GetWorld().GetRandom();
  const int a = random.Range(0, static_cast<int>(_ingredientButtonObj.size()));
  const int slots = static_cast<int>(lids->ChildCount());
  // GSLidCount can store any number, and % keeps the sign in C++: with 4 slots, -1 becomes 3 and 5
  // becomes 1.
  _lidCount = ((_lidCount % slots) + slots) % slots;
  engine::Node* button = _ingredientButtonObj[static_cast<std::size_t>(a)].Get();
  engine::Node* lid = lids->Child(static_cast<std::size_t>(_lidCount))->FindChild(kLid.Name());
  if (button != nullptr && lid != nullptr) {
    lid->SetActive(true);
    lid->SetWorldPosition(button->WorldPosition());
    if (tilt) {
      // 0 to 50 tilts one way and 51 to 99 the other; the exclusive bounds below then give 7 or 8,
      // or -9 or -8. An untilted lid keeps whatever rotation it last had.
      const int r = random.Range(0, 100);
      lid->SetLocalRotation(static_cast<float>(r <= 50 ? random.Range(7, 9) : random.Range(-9, -7)));
    }
  }
  // Slots are used in turn, even when this one had no lid to show. With 3 slots the fourth lid
  // reuses the first, moving it if it still lies on a button.
  _lidCount = (_lidCount + 1) % slots;
}

void IngredientGimmickScript::LayDecoys(int count) {
  const int open = static_cast<int>(_ingredientButtonObj.size());
  // A decoy must show another ingredient than the button it hides.
  if (open < 2) {
    engine::Log::Info("gimmick: fewer than two open buttons, decoys skipped");
    return;
  }
  engine::Random& random = GetWorld().GetRandom();
  const int a = random.Range(0, open);
  int b = random.Range(0, open);
  while (b == a) b = random.Range(0, open);
  const engine::Node* under = _ingredientButtonObj[static_cast<std::size_t>(a)].Get();
  const engine::Node* shown = _ingredientButtonObj[static_cast<std::size_t>(b)].Get();
  if (under == nullptr || shown == nullptr) return;
  // Each decoy lands on the same button, so a count of 2 stacks two that look alike.
  for (int i = 0; i < count; ++i) (void)CreateIngredientGimmickButton(shown->name, under->WorldPosition());
}

void IngredientGimmickScript::GimmickToppingLid() {
  BeginHands();
  LayLid(true);
}

void IngredientGimmickScript::GimmickToppingLidAndSelect() {
  BeginHands();
  LayLid(false);
  // The decoys draw their own button, which may or may not be the one under the lid.
  LayDecoys(DrawOneOrTwo());
}

void IngredientGimmickScript::GimmickToppingSelectText(int index) {
  // Tested before the hands start, so they don't reach in with nothing to lay.
  if (_ingredientButtonObj.size() < 2) {
    engine::Log::Info("gimmick: fewer than two open buttons, select text skipped");
    return;
  }
  BeginHands();
  LayDecoys(index);
}

engine::Node* IngredientGimmickScript::CreateIngredientGimmickButton(const std::string& name, engine::Vec2 target) {
  const int kind = ToppingKindOf(name);
  // An unknown name borrows the first topping's template, though the decoy still carries the given
  // name.
  const int index = kind >= 0 ? kind : 0;
  const nlohmann::json* tmpl = _uiButtonTemplates[static_cast<std::size_t>(index)];
  // One reload is tried before giving up, which also covers a call made before the first frame.
  if (tmpl == nullptr) {
    LoadUIButtonTemplates();
    tmpl = _uiButtonTemplates[static_cast<std::size_t>(index)];
  }
  if (tmpl == nullptr) return nullptr;
  engine::Node& decoy = GetWorld().Instantiate(*tmpl, &GetNode(), TemplatePath(index));
  // IngredientManager::GimmickButton finds a pressed decoy by this name, so it has to be the
  // topping's own.
  decoy.name = name;
  decoy.SetWorldPosition(target);
  decoy.SetLocalScale({1.0f, 1.0f});
  return &decoy;
}

}  // namespace game
