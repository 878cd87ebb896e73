// The four ways a guest's visit ends, as timed sequences on the guest, and the served burger's
// flight. The order of the first steps matters: the counter is freed at once so the next guest
// is called on the queue's next frame, while the departed count rises only in the last step.
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body_2d.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/play_state.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_phase.h"
#include "game/core/stage_state.h"
#include "game/guests/guest_manager.h"
#include "game/guests/guest_script.h"
#include "game/guests/hamburger_manager.h"
#include "game/ingredients/assembly_manager.h"
#include "game/ingredients/hamburger_recipe_script.h"
#include "game/ingredients/ingredient_recipe.h"
#include "game/progress/result_script.h"

namespace game {

namespace {

constexpr float kShrinkStep = 0.05f;
constexpr float kStepWait = 0.01f;
constexpr float kServedPause = 0.1f;
constexpr engine::Vec2 kFlightStart{0.0f, 0.5f};

}  // namespace

void GuestScript::SpeedEndGuest() {
  GuestManager* queue = _guestM.Get();
  if (queue && queue->Fever())
    StartSequence("GuestScript.StartFeverModEndGuest", StartFeverModEndGuest());
  else
    StartSequence("GuestScript.StartSpeedEndGuest", StartSpeedEndGuest());
}

void GuestScript::SpeedTimeOutGuest() { StartSequence("GuestScript.StartSpeedTimeOutGuest", StartSpeedTimeOutGuest()); }

void GuestScript::Shrink(float h) { GetNode().SetLocalScale({1.0f, h}); }

void GuestScript::HideToppingCountLabels() {
  if (engine::Node* labels = GetWorld().Find(kOrderLabels.Name()))
    for (const auto& child : labels->Children()) child->SetActive(false);
}

engine::NodeRef GuestScript::PrepareServedStack() {
  engine::Node* stack = _assemblyM.Get() ? _assemblyM->AssemblyParentObject() : nullptr;
  engine::Node* burger = _hamburgerM.Get() ? _hamburgerM->_hamburgerObj.Get() : nullptr;
  if (IngredientRecipe* recipe = _ingredientRecipe.Get()) recipe->S_RecipeReset();
  HideToppingCountLabels();
  if (stack)
    for (const auto& piece : stack->Children())
      if (auto* script = piece->GetComponent<HamburgerRecipeScript>()) script->ChangeObjectLayer();
  if (burger) burger->SetActive(false);
  if (stack) LeavePhysics(*stack);
  return stack ? stack->Ref() : engine::NodeRef{};
}

// The served burger flies as one picture, so its pieces leave the simulation for the flight
// instead of being solved, checked and written back every frame: the colliders go first (a
// collider whose body went away would get a static body of its own), then the pieces' bodies.
// The bottom bun keeps its body, made static, without a shape.
void GuestScript::LeavePhysics(engine::Node& stack) {
  for (const auto& piece : stack.Children())
    for (const auto& component : piece->Components())
      if (auto* collider = engine::ComponentCast<engine::Collider2D>(component.get())) collider->SetEnabled(false);
  for (std::size_t i = 0; i < stack.ChildCount(); ++i) {
    auto* body = stack.Child(i)->GetComponent<engine::RigidBody2D>();
    if (body == nullptr) continue;
    if (i == 0)
      body->SetBodyType(engine::BodyType::Static);
    else
      body->SetEnabled(false);
  }
}

void GuestScript::FinishLeaving(const LeaveEnding& ending) {
  engine::World& world = GetWorld();
  if (ending.served)
    if (engine::Node* s = ending.stack.Get()) s->SetActive(false);
  for (const auto& child : GetNode().Children()) child->SetActive(false);
  if (ending.countDeparture) ++StageStateOf(world)->_nowGuest;
  _limitTime = 0.0f;
  TimeOut(false);
  PlayState& gm = *PlayStateOf(world);
  gm._notGameOver = false;
  gm._guestStopTime = false;  // every guest's patience runs again
  if (ending.served) Shrink(0.0f);
  GetNode().SetActive(false);
}

engine::Sequence GuestScript::StartSpeedEndGuest() {
  engine::World& world = GetWorld();
  StageState& sm = *StageStateOf(world);
  GuestManager* queue = _guestM.Get();
  const bool feel = _hamburgerM.Get() && _hamburgerM->_guestFeel;
  ShowLook(0, false);
  if (feel) {
    ShowLook(1, true);
    if (ResultScript* result = _result.Get()) result->ReputationGuest(GetNode().name);
    if (queue) queue->FeverStartCheck(_limitTime);
  } else {
    ShowLook(2, true);
    if (ResultScript* result = _result.Get()) result->ComplainGuest(GetNode().name);
  }
  if (sm._nowGuest == sm._maxGuest - 1) EndStage(world);
  if (queue) {
    queue->_guestObj = {};
    queue->_nowGuest = false;
    if (queue->_nextGuest < sm._maxGuest) ++queue->_nextGuest;
  }
  const engine::NodeRef stack = PrepareServedStack();
  StartSequence("GuestScript.StartHamburgerMove", StartHamburgerMove(kFlightStart.x, kFlightStart.y, stack));
  co_await engine::Wait{kServedPause};
  co_await ShrinkAway(true);
  FinishLeaving({.countDeparture = true, .served = true, .stack = stack});
}

engine::Sequence GuestScript::StartSpeedTimeOutGuest() {
  StageState& sm = *StageStateOf(GetWorld());
  GuestManager* queue = _guestM.Get();
  // The hub hides the stack, shows the displeased look and files the complaint while the queue
  // still names this guest.
  if (HamburgerManager* hub = _hamburgerM.Get()) hub->S_GuestTimeOut();
  if (queue) {
    queue->_guestObj = {};
    queue->_nowGuest = false;
    if (queue->_nextGuest < sm._maxGuest) ++queue->_nextGuest;
  }
  HideToppingCountLabels();
  co_await ShrinkAway(true);
  FinishLeaving({.countDeparture = true});
}

engine::Sequence GuestScript::StartFeverModEndGuest() {
  GuestManager* queue = _guestM.Get();
  if (queue) {
    queue->_guestObj = {};
    queue->_nowGuest = false;
  }
  const engine::NodeRef stack = PrepareServedStack();
  StartSequence("GuestScript.StartHamburgerMove", StartHamburgerMove(kFlightStart.x, kFlightStart.y, stack));
  co_await ShrinkAway(false);
  FinishLeaving({.served = true, .stack = stack});
}

engine::Sequence GuestScript::StartFeverModTimeOutGuest() {
  GuestManager* queue = _guestM.Get();
  // The fever is still on, so the hub changes no look and files no complaint.
  if (HamburgerManager* hub = _hamburgerM.Get()) hub->S_GuestTimeOut();
  if (queue) {
    queue->_guestObj = {};
    queue->_nowGuest = false;
  }
  HideToppingCountLabels();
  co_await ShrinkAway(false);
  FinishLeaving({});
}

// The guest shrinks out of the line; a guest leaving the counter outside a fever moves the line
// up once it is half gone.
engine::Sequence GuestScript::ShrinkAway(bool advanceLine) {
  bool advanced = !advanceLine;
  for (float h = 1.0f; h > 0.0f; h -= kShrinkStep) {
    Shrink(h);
    GuestManager* line = _guestM.Get();
    if (!advanced && h < 0.5f && line) {
      advanced = true;
      line->StartSequence("GuestManager.StartSpeedNextGuestMove", line->StartSpeedNextGuestMove());
    }
    co_await engine::Wait{kStepWait};
  }
}

engine::Sequence GuestScript::StartHamburgerMove(float assemblyX, float assemblyY, engine::NodeRef assemblyObj) {
  float x = assemblyX;
  float y = assemblyY;
  for (float t = 0.0f; t < 5.0f; t += 0.05f) {
    if (engine::Node* stack = assemblyObj.Get()) stack->SetWorldPosition({x, y});
    x += 0.1f;
    y += 0.06f;
    co_await engine::Wait{kStepWait};
  }
}

}  // namespace game
