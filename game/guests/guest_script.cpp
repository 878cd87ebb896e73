#include "game/guests/guest_script.h"

#include <cmath>

#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/play_state.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_phase.h"
#include "game/core/stage_state.h"
#include "game/guests/guest_animator.h"
#include "game/guests/guest_manager.h"
#include "game/guests/hamburger_create.h"
#include "game/guests/hamburger_manager.h"
#include "game/ingredients/assembly_create.h"
#include "game/ingredients/assembly_manager.h"
#include "game/ingredients/ingredient_gimmick_script.h"
#include "game/ingredients/ingredient_manager.h"
#include "game/ingredients/ingredient_recipe.h"
#include "game/progress/gimmick_hints.h"
#include "game/progress/patience_meter.h"
#include "game/progress/result_script.h"
#include "game/progress/statistics.h"
#include "game/shell/kept_settings.h"

namespace game {

namespace {

// The patience clock over the counter: its label first, then the meter.
BUNSTACK_SCENE_LOOKUP(kGuestTimer, kInGame, "UI Canvas/GuestTime");
BUNSTACK_SCENE_LOOKUP(kGuestTimerText, kInGame, "UI Canvas/GuestTime/Text", 0);
BUNSTACK_SCENE_LOOKUP(kPatienceMeter, kInGame, "UI Canvas/GuestTime/PatienceMeter");

// Gives an empty reference when the object or the component is missing, so users of these
// references test Get() before each use.
template <class T>
engine::ComponentRef<T> FindOn(engine::World& world, const SceneLookup& object) {
  if (engine::Node* node = world.Find(object.Name()))
    if (T* c = node->GetComponent<T>()) return {c, node->LifeToken()};
  return {};
}

constexpr engine::Vec2 kLookPosition{0.0f, 1.22f};
constexpr float kWaitingScale = 0.265f;
constexpr float kMoodScale = 0.442f;

}  // namespace

// Halves go to the even number, so 2.5 shows "2" and 3.5 shows "4". Patience can end slightly
// below zero; -0.3 rounds to negative zero, and the integer conversion drops the sign, giving "0".
std::string GuestScript::TimerText(float seconds) {
  // nearbyint follows the default rounding mode, which rounds halves to the even neighbour.
  const long whole = std::lrint(std::nearbyint(seconds));
  return std::to_string(whole == 0 ? 0L : whole);
}

void GuestScript::OnCreate() {
  engine::World& world = GetWorld();
  _guestM = FindOn<GuestManager>(world, kGuestManagerObject);
  _hamburgerM = FindOn<HamburgerManager>(world, kHamburgerManagerObject);
  _hamburgerCreate = FindOn<HamburgerCreate>(world, kHamburgerManagerObject);
  _ingredientM = FindOn<IngredientManager>(world, kIngredientManagerObject);
  _result = FindOn<ResultScript>(world, kOptionCanvas);
  _assemblyM = FindOn<AssemblyManager>(world, kAssemblyManagerObject);
  _assemblyCreate = FindOn<AssemblyCreate>(world, kAssemblyManagerObject);
  _ingredientRecipe = FindOn<IngredientRecipe>(world, kIngredientRecipeObject);
  if (engine::Node* canvas = world.Find(kDecoyBarrels.Name()))
    if (auto* c = canvas->GetComponent<IngredientGimmickScript>()) _uiGimmickCanvas = {c, canvas->LifeToken()};

  if (engine::Node* mid = GetNode().FindChild(kGuestLooks)) {
    for (std::size_t i = 0; i < 3; ++i) {
      engine::Node* look = mid->Child(i);
      if (!look) continue;
      const float s = i == 0 ? kWaitingScale : kMoodScale;
      look->SetLocalPosition(kLookPosition);
      look->SetLocalScale({s, s});
    }
    if (engine::Node* waiting = mid->Child(0))
      if (auto* anim = waiting->GetComponent<GuestAnimator>()) _animator = {anim, waiting->LifeToken()};
  }
  _toppingCount = 0;
  TimeOut(false);
  GSGuestJudgment(DataCollection::EGuestJudgment::NORMAL);
  if (engine::Node* ui = world.Find(kGameUiCanvas.Name()))
    if (engine::Node* timer = ui->FindChild(kGuestTimer.Name())) {
      _guestTimeObj = timer->Ref();
      if (engine::Node* textNode = timer->Child(kGuestTimerText.Index()))
        if (auto* text = textNode->GetComponent<engine::Text>()) _textTimer = {text, textNode->LifeToken()};
      if (engine::Node* meter = timer->FindChild(kPatienceMeter.Name()))
        if (auto* bar = meter->GetComponent<PatienceMeter>()) _patienceMeter = {bar, meter->LifeToken()};
    }
}

void GuestScript::OnEnable() {
  if (engine::Node* timer = _guestTimeObj.Get()) timer->SetActive(true);
  _maxLimitTime = KeptSettings::Patience(StageStateOf(GetWorld())->_maxTime, PlayStateOf(GetWorld())->_relaxedMode);
  _animOne = false;
  // The fixed steps start the waiting animation again (OnFixedStep leaves them once it has).
  if ((Callbacks() & kCallsFixedStep) == 0) {
    SetCallbacks(Callbacks() | kCallsFixedStep);
    GetWorld().MarkTreeDirty(GetNode());
  }
  _overToppingMaximum = kOverToppingMaximum;
  _limitTime = _maxLimitTime;
  // The pill shows the patience a guest comes with until its clock runs (READY?, the tutorial).
  WriteTimer(_limitTime);
}

void GuestScript::OnFixedStep() {
  if (_animOne) return;
  GuestManager* queue = _guestM.Get();
  // Returning before _animOne is set keeps the fixed step alive, so a guest enabled during a fever
  // tries again on each step and starts its animation once the fever is over.
  if (!queue || queue->Fever()) return;
  _animOne = true;
  if (GuestAnimator* anim = _animator.Get()) anim->SetTrigger(GuestAnimator::kBeatTrigger);
  // Nothing is left to do on a fixed step until the guest is enabled again: a whole waiting
  // line leaves the world's fixed-step walk instead of being asked on every step.
  SetCallbacks(Callbacks() & ~kCallsFixedStep);
  GetWorld().MarkTreeDirty(GetNode());
}

void GuestScript::OnFrame() {
  // Only the called guest has anything to do; the rest of the line returns before any lookup.
  if (!_isNowBespeak || _timeOut) return;
  CalledFrame();
}

void GuestScript::CalledFrame() {
  PlayState& gm = *PlayStateOf(GetWorld());
  if (gm._gameMode != DataCollection::EGameMode::SPEEDTOUCHGAME) return;
  GuestManager* queue = _guestM.Get();
  if (!queue || !queue->_nowGuest || gm._guestStopTime) return;
  // A guest that has been called stays called while it leaves; only the one at the counter
  // runs its patience or the fever clock, or leaving fever guests would run the fever down
  // several times over.
  if (queue->_guestObj.Get() != &GetNode()) return;
  // The tutorial and a first-time hint hold every guest's patience until they are read; once the
  // stage has ended or been left, no patience runs out and no fever time passes.
  if (!StageRuns(GetWorld())) return;
  if (queue->Fever())
    FeverGuestFrame(*queue);
  else
    QueueGuestFrame(*queue);
}

void GuestScript::QueueGuestFrame(GuestManager& queue) {
  if (_limitTime < 0.0f) {
    if (!_timeOut) StageTally::Of(GetWorld()).GuestLost();
    TimeOut(true);
    if (HamburgerManager* hub = _hamburgerM.Get()) hub->_guestFeel = false;
    if (IngredientManager* picking = _ingredientM.Get()) picking->ResetAssemblyPos();
    queue._nowGuest = false;
    StartSequence("GuestScript.StartSpeedTimeOutGuest", StartSpeedTimeOutGuest());
  }
  _limitTime -= DeltaTime();
  WriteTimer(_limitTime);
  if (_gimmickGuest) {
    _gimmickGuest = false;
    RaiseGimmick();
  }
}

void GuestScript::FeverGuestFrame(GuestManager& queue) {
  // The fever time is stage time that has passed, so it is counted before it is checked: the
  // fever ends on the first frame that finds its 20 seconds gone.
  queue.CountFeverTime();
  if (queue.FeverTimes() < 0.0f) queue.FeverEnd(GetNode());
  engine::Node& self = GetNode();
  const engine::Vec2 p = self.LocalPosition();
  // The guest bobs between kFeverBobLow and kFeverBobHigh, with _feverDownGuest holding the
  // direction. The position is read back after each step and the direction turns in the same frame
  // that a limit is reached, so the guest overshoots by less than one step.
  if (_feverDownGuest) {
    if (p.y > kFeverBobLow) {
      self.SetLocalPosition({p.x, p.y - _downSpeedTest});
      if (self.LocalPosition().y <= kFeverBobLow) _feverDownGuest = false;
    }
  } else if (p.y < kFeverBobHigh) {
    self.SetLocalPosition({p.x, p.y + _upSpeedTest});
    if (self.LocalPosition().y >= kFeverBobHigh) _feverDownGuest = true;
  }
  WriteTimer(queue.FeverTimes());
}

void GuestScript::WriteTimer(float seconds) {
  if (engine::Text* text = _textTimer.Get()) text->SetText(TimerText(seconds));
  if (PatienceMeter* meter = _patienceMeter.Get()) {
    const GuestManager* queue = _guestM.Get();
    const bool fever = queue != nullptr && queue->Fever();
    // The meter needs the full mark that belongs to the time shown: 20 seconds during a fever,
    // otherwise this guest's own full patience.
    meter->Show(seconds, fever ? GuestManager::kFeverSeconds : _maxLimitTime, fever);
  }
}

void GuestScript::RaiseGimmick() {
  engine::World& world = GetWorld();
  StageState& sm = *StageStateOf(world);
  using G = DataCollection::EGimmick;
  G gimmick = sm._gimmickList;
  if (gimmick == G::RANDOM) gimmick = static_cast<G>(world.GetRandom().Range(0, 6));
  // A scene without the gimmick controller raises none.
  IngredientGimmickScript* controller = _uiGimmickCanvas.Get();
  bool lid = false;
  switch (gimmick) {
    case G::POSRESET:
      if (controller) controller->GimmickToppingBarrelPosRot(sm.GSGimmickNumber());
      break;
    case G::LID:
      if (controller) controller->GimmickToppingLid();
      lid = true;
      break;
    case G::SELECTTEXT: {
      const int index = world.GetRandom().Range(1, 3);  // drawn with or without a controller
      if (controller) controller->GimmickToppingSelectText(index);
      break;
    }
    case G::POSRESET_LID:
      if (controller) controller->GimmickToppingPosAndLid(true);
      lid = true;
      break;
    case G::POSRESET_SELECT:
      if (controller) controller->GimmickToppingPosAndLid(false);
      break;
    case G::POSRESET_LID_SELECT:
      if (controller) controller->GimmickToppingAll();
      lid = true;
      break;
    case G::RANDOM:
      break;
  }
  if (lid)
    if (GuestManager* queue = _guestM.Get()) queue->GSGimmickLid(true);
  if (GimmickHints* hints = GimmickHints::Find(world)) hints->Raised(gimmick);
}

void GuestScript::RandomHamburger() {
  if (PlayStateOf(GetWorld())->_gameMode != DataCollection::EGameMode::SPEEDTOUCHGAME) return;
  GuestManager* queue = _guestM.Get();
  if (queue && queue->Fever()) {
    SpeedGameModeFeverToppingSelect();
    return;
  }
  const StageState& sm = *StageStateOf(GetWorld());
  SpeedGameModeGuestToppingSelect(sm._toppingMin, sm._toppingMax);
}

void GuestScript::SpeedGameModeGuestToppingSelect(int toppingMin, int toppingMax) {
  // The upper bound is excluded: a range of 2..4 orders two or three toppings.
  _toppingCount = GetWorld().GetRandom().Range(toppingMin, toppingMax);
  if (AssemblyCreate* stacks = _assemblyCreate.Get()) stacks->ParentObjectCreate();
  BuildOrder(_toppingCount);
}

void GuestScript::SpeedGameModeFeverToppingSelect() {
  _toppingCount = kFeverToppings;
  // The new stack is also listed in _feverObj, since the clean-up at the end of the fever finds
  // the stacks only through that list.
  if (AssemblyCreate* stacks = _assemblyCreate.Get())
    if (engine::Node* stack = stacks->ParentObjectCreateReturn())
      if (GuestManager* queue = _guestM.Get()) queue->_feverObj.push_back(stack->Ref());
  BuildOrder(_toppingCount);
}

void GuestScript::BuildOrder(int count) {
  HamburgerCreate* builder = _hamburgerCreate.Get();
  GuestManager* queue = _guestM.Get();
  if (builder && queue) {
    if (engine::Node* burger = builder->ParentObjectCreate()) queue->_preferTopping = burger->Ref();
    builder->OriginalObjectCreate();
  }
  const auto& list = StageStateOf(GetWorld())->_ingredientList;
  if (list.empty()) return;
  std::vector<DataCollection::EIngredientNumber> drawn;
  drawn.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i)
    drawn.push_back(list[static_cast<std::size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(list.size())))]);
  if (!builder) return;
  for (std::size_t i = 0; i < drawn.size(); ++i) builder->CreateRecipeHamburger(drawn[i], static_cast<int>(i));
}

// Index 0 is the waiting look, 1 the pleased one and 2 the displeased one, by their order under
// the looks node. Gives nullptr when that node is missing, which ShowLook takes as nothing to do.
engine::Node* GuestScript::Look(int index) const {
  engine::Node* mid = GetNode().FindChild(kGuestLooks);
  return mid ? mid->Child(static_cast<std::size_t>(index)) : nullptr;
}

void GuestScript::ShowLook(int index, bool shown) {
  if (engine::Node* look = Look(index)) look->SetActive(shown);
}

}  // namespace game
