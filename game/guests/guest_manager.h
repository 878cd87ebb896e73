#pragma once
// The guest queue on "GuestManager": builds the stage's whole line on the first frame, calls one
// guest at a time to the counter, moves the line up after each departure and runs the fever
// phases of fever stages. Its public fields are the switches the order, picking and recipe
// components poll each frame.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"

namespace engine {
class Node;
class TypeRegistry;
}  // namespace engine

namespace game {

class HamburgerManager;

class GuestManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "GuestManager";
  static constexpr int kTemplateCount = 5;
  static constexpr int kGimmickTemplate = 4;
  // Resource paths of the guest templates, by template index; the last is the gimmick guest.
  static constexpr std::array<const char*, kTemplateCount> kTemplatePaths = {
      "Prefabs/Guest/BlackWoman", "Prefabs/Guest/Gang", "Prefabs/Guest/Grandmother", "Prefabs/Guest/Rocker",
      "Prefabs/Guest/GimmickGuest_0"};
  static constexpr float kFrontX = 1.27f;
  static constexpr float kPlaceWidth = 0.7f;
  static constexpr float kLineY = -0.1f;
  static constexpr float kFeverSeconds = 20.0f;
  // Patience a served guest must have left, strictly more, to count towards a fever.
  static constexpr float kFeverPatience = 10.0f;
  static constexpr int kFeverGuests = 3;
  // The lowest drawing order of a fever guest's looks; a longer line raises it.
  static constexpr int kFeverOrder = 100;

  engine::NodeRef _preferTopping;
  bool _nowGuest = false;
  engine::NodeRef _guestObj;
  int _nextGuest = 0;
  std::vector<engine::NodeRef> _feverObj;

  // --- lifecycle -------------------------------------------------------------------------
  void OnCreate() override;      // finds the hub, loads the templates
  void OnFirstFrame() override;  // builds the line
  void OnFrame() override;       // calls the next guest
  void OnFixedStep() override;   // fever clean-up

  // --- operations ------------------------------------------------------------------------
  [[nodiscard]] int GetOverToppingMaximum() const;
  void SpeedGuestOut();
  void SpeedNextGuestMove();
  // Moves every waiting guest one place forward, front first, one per frame.
  engine::Sequence StartSpeedNextGuestMove();
  engine::Node* GuestFeverCreate();

  // The fever start check of a served, pleased queue guest with `limitTime` patience left.
  void FeverStartCheck(float limitTime);
  // The fever end, run by the fever guest at the counter that found the fever time used up.
  void FeverEnd(engine::Node& feverGuest);
  // A stage that ended or was left mid-fever: the banner, the fire and the fever music go, and
  // no fever is on; the fever guest and its stack stay as they are under the result.
  void FeverStopWithTheStage();
  // Run by the fever guest at the counter, and by nobody else, once a frame: takes off the
  // stage time since the fever time was last counted, so the moments between two fever guests
  // count too and a fever lasts its 20 seconds however fast the guests come and go.
  void CountFeverTime();

  // --- properties ------------------------------------------------------------------------
  [[nodiscard]] bool Fever() const { return _fever; }
  void Fever(bool v) { _fever = v; }
  [[nodiscard]] int FeverCount() const { return _feverCount; }
  void FeverCount(int v) { _feverCount = v; }
  [[nodiscard]] float FeverTimes() const { return _feverTimes; }
  // Setting the fever time starts counting it from now.
  void FeverTimes(float v);
  [[nodiscard]] bool GSGimmickLid() const { return _gimmickLid; }
  void GSGimmickLid(bool v) { _gimmickLid = v; }

  // The guest at the counter (nullptr when none).
  [[nodiscard]] engine::Node* CurrentGuest() const { return _guestObj.Get(); }

 private:
  friend void RegisterGuestsTypes(engine::TypeRegistry& registry);

  // Template index of the next guest made at stage start.
  int ChooseTemplate();
  // A copy of template d under `parent`, named after it, with its looks drawn at `order`.
  engine::Node* MakeGuest(int d, engine::Node& parent, int order);
  void CallQueueGuest(engine::Node& guest, bool fever);

  std::vector<const nlohmann::json*> _guestTemplates;  // by template index; owned by Resources
  engine::ComponentRef<HamburgerManager> _hamburgerM;
  int _sortingOrderNum = 0;
  bool _fever = false;
  int _feverCount = 0;
  float _feverTimes = 0.0f;
  double _feverCountedAt = 0.0;  // stage clock when _feverTimes was last counted down
  bool _feverEnd = false;
  bool _gimmickLid = false;
  int _guestOne = 0;
};

}  // namespace game
