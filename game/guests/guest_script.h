#pragma once
// One guest, on the root of every guest template: waits in line until the queue calls it, then
// orders, counts its patience down in the shared guest timer and, on a gimmick guest, raises the
// stage's gimmick. A fever guest orders three toppings, bobs, and counts the fever time instead.
// Every visit ends in one of the leave sequences (guest_leave_sequences.cpp).
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "game/core/data_collection.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

// The guest template's holder of its looks: 0 waiting, 1 pleased, 2 displeased.
inline constexpr std::string_view kGuestLooks = "Mid";

class GuestManager;
class GuestAnimator;
class HamburgerManager;
class IngredientManager;
class IngredientGimmickScript;
class ResultScript;
class AssemblyManager;
class IngredientRecipe;
class HamburgerCreate;
class AssemblyCreate;
class PatienceMeter;

class GuestScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "GuestScript";
  static constexpr int kOverToppingMaximum = 4;
  static constexpr int kFeverToppings = 3;
  static constexpr float kFeverBobLow = -0.1f;
  static constexpr float kFeverBobHigh = 0.0f;

  engine::ComponentRef<GuestAnimator> _animator;
  float _upSpeedTest = 0.02f;
  float _downSpeedTest = 0.03f;

  // --- lifecycle -------------------------------------------------------------------------
  void OnCreate() override;
  void OnEnable() override;
  void OnFixedStep() override;
  void OnFrame() override;

  // --- order -----------------------------------------------------------------------------
  void RandomHamburger();
  void SpeedGameModeGuestToppingSelect(int toppingMin, int toppingMax);
  void SpeedGameModeFeverToppingSelect();

  // --- leaving (guest_leave_sequences.cpp) -------------------------------------------------
  void SpeedEndGuest();
  void SpeedTimeOutGuest();
  engine::Sequence StartSpeedEndGuest();
  engine::Sequence StartSpeedTimeOutGuest();
  engine::Sequence StartFeverModEndGuest();
  engine::Sequence StartFeverModTimeOutGuest();
  engine::Sequence StartHamburgerMove(float assemblyX, float assemblyY, engine::NodeRef assemblyObj);

  // --- properties ------------------------------------------------------------------------
  [[nodiscard]] bool IsNowBespeak() const { return _isNowBespeak; }
  void IsNowBespeak(bool v) { _isNowBespeak = v; }
  [[nodiscard]] DataCollection::EGuestJudgment GSGuestJudgment() const { return _guestJudgment; }
  void GSGuestJudgment(DataCollection::EGuestJudgment v) {
    if (v == _guestJudgment) return;
    _guestJudgment = v;
    ++verdictChanges_;
  }
  // True from the moment the guest's patience ran out until it has left.
  [[nodiscard]] bool TimeOut() const { return _timeOut; }
  // Counts every change of any guest's judgment or time-out, so whoever watches many guests can
  // tell that none of them changed without looking at each.
  [[nodiscard]] static std::uint64_t VerdictChanges() { return verdictChanges_; }
  [[nodiscard]] bool GimmickGuest() const { return _gimmickGuest; }
  void GimmickGuest(bool v) { _gimmickGuest = v; }
  [[nodiscard]] int GetOverToppingMaximum() const { return _overToppingMaximum; }
  [[nodiscard]] float LimitTime() const { return _limitTime; }
  void LimitTime(float v) { _limitTime = v; }
  [[nodiscard]] int ToppingCount() const { return _toppingCount; }

  // Timer text of a remaining time: the nearest whole number, halves to the even neighbour.
  [[nodiscard]] static std::string TimerText(float seconds);

 private:
  // The frame of a guest the queue has called (OnFrame's rare case, kept out of its way).
  void CalledFrame();
  void QueueGuestFrame(GuestManager& queue);
  void FeverGuestFrame(GuestManager& queue);
  void RaiseGimmick();
  // Draws `count` toppings from the stage's list and builds the order burger from them.
  void BuildOrder(int count);
  void WriteTimer(float seconds);
  void TimeOut(bool v) {
    if (v == _timeOut) return;
    _timeOut = v;
    ++verdictChanges_;
  }
  // Look `index` under "Mid" (0 waiting, 1 pleased, 2 displeased); nullptr when missing.
  [[nodiscard]] engine::Node* Look(int index) const;
  void ShowLook(int index, bool shown);
  void Shrink(float h);
  engine::Sequence ShrinkAway(bool advanceLine);
  void HideToppingCountLabels();
  // The served stack, ready to fly: pieces moved to the flying layer, the bottom bun pinned.
  engine::NodeRef PrepareServedStack();
  static void LeavePhysics(engine::Node& stack);
  // How a leave sequence ends: outside a fever the stage counts the guest as gone; a served
  // guest hides its flying stack and ends shrunk to nothing.
  struct LeaveEnding {
    bool countDeparture = false;
    bool served = false;
    engine::NodeRef stack{};
  };
  // Shared last step of every leave sequence.
  void FinishLeaving(const LeaveEnding& ending);

  inline static std::atomic<std::uint64_t> verdictChanges_{0};
  bool _timeOut = false;
  DataCollection::EGuestJudgment _guestJudgment = DataCollection::EGuestJudgment::NORMAL;
  engine::ComponentRef<GuestManager> _guestM;
  engine::ComponentRef<HamburgerManager> _hamburgerM;
  engine::ComponentRef<IngredientManager> _ingredientM;
  engine::ComponentRef<ResultScript> _result;
  engine::ComponentRef<AssemblyManager> _assemblyM;
  engine::ComponentRef<IngredientRecipe> _ingredientRecipe;
  engine::ComponentRef<HamburgerCreate> _hamburgerCreate;
  engine::ComponentRef<AssemblyCreate> _assemblyCreate;
  int _toppingCount = 0;
  engine::NodeRef _guestTimeObj;
  engine::ComponentRef<engine::Text> _textTimer;
  engine::ComponentRef<PatienceMeter> _patienceMeter;  // beside the timer text, when the scene has one
  float _maxLimitTime = 0.0f;
  float _limitTime = 0.0f;
  bool _animOne = false;
  bool _feverDownGuest = false;
  bool _isNowBespeak = false;
  int _overToppingMaximum = kOverToppingMaximum;
  bool _gimmickGuest = false;
  // The gimmick controller (not every stage scene has one); reached through its registered
  // operations so a guest works without it.
  engine::ComponentRef<IngredientGimmickScript> _uiGimmickCanvas;
};

}  // namespace game
