// The fever phase of the guest queue: its start after three quick, pleased guests, its end when
// the fever time runs out, and the clean-up of the fever guests and their stacks.
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/play_state.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_state.h"
#include "game/guests/guest_manager.h"
#include "game/guests/guest_script.h"
#include "game/progress/statistics.h"
#include "game/shell/kept_settings.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

constexpr const char* kFeverMusic = "Sound/BackgroundSound/FeverSound";
constexpr const char* kStageMusic = "Sound/BackgroundSound/VelmoranthSuperhero2";

BUNSTACK_SCENE_LOOKUP(kFeverBanner, kInGame, "UI Canvas/FeverMode");
BUNSTACK_SCENE_LOOKUP(kBackground, kInGame, "BackGround");
BUNSTACK_SCENE_LOOKUP(kFeverFire, kInGame, "BackGround/FeverFire");
BUNSTACK_SCENE_LOOKUP(kFeverBoom, kInGame, "BackGround/FeverFire/boom_0");

void SetActivePath(engine::World& world, std::string_view parent, std::string_view child, bool active) {
  if (engine::Node* p = world.Find(parent))
    if (engine::Node* c = p->FindChild(child)) c->SetActive(active);
}

void PlayMusic(engine::World& world, const char* path) {
  if (SoundManager* sound = SoundManager::GetInstance(world)) sound->PlayBackgroundSound(path, true);
}

}  // namespace

void GuestManager::FeverStartCheck(float limitTime) {
  engine::World& world = GetWorld();
  StageState& sm = *StageStateOf(world);
  // Relaxed mode only lengthens the wait: a guest counts by how long it waited, so the extra
  // patience moves the threshold up with it.
  const float extra = KeptSettings::Patience(sm._maxTime, PlayStateOf(world)->_relaxedMode) - sm._maxTime;
  if (!sm._feverStageM || !(limitTime > kFeverPatience + extra)) return;
  ++_feverCount;
  // A fever that would start on the last guest could never be played. The guest being served is
  // the one `_nextGuest` names; the count of guests fully gone lags while the one before leaves.
  if (_feverCount != kFeverGuests || _nextGuest >= sm._maxGuest - 1) return;
  _fever = true;
  StageTally::Of(world).FeverStarted();
  FeverTimes(kFeverSeconds);
  SetActivePath(world, kGameUiCanvas.Name(), kBonusMoneyHolder.Name(), true);
  SetActivePath(world, kGameUiCanvas.Name(), kFeverBanner.Name(), true);
  if (engine::Node* background = world.Find(kBackground.Name()))
    if (engine::Node* fire = background->FindChild(kFeverFire.Name())) {
      fire->SetActive(true);
      if (engine::Node* boom = fire->FindChild(kFeverBoom.Name())) boom->SetActive(true);
    }
  PlayMusic(world, kFeverMusic);
}

void GuestManager::FeverEnd(engine::Node& feverGuest) {
  engine::World& world = GetWorld();
  SetActivePath(world, kBackground.Name(), kFeverFire.Name(), false);
  SetActivePath(world, kGameUiCanvas.Name(), kBonusMoneyHolder.Name(), false);
  SetActivePath(world, kGameUiCanvas.Name(), kFeverBanner.Name(), false);
  PlayMusic(world, kStageMusic);
  if (auto* guest = feverGuest.GetComponent<GuestScript>())
    guest->StartSequence("GuestScript.StartFeverModTimeOutGuest", guest->StartFeverModTimeOutGuest());
  StageTally::Of(world).FeverEnded();
  _feverEnd = true;
  _fever = false;
  _feverCount = 0;
}

void GuestManager::FeverStopWithTheStage() {
  engine::World& world = GetWorld();
  SetActivePath(world, kBackground.Name(), kFeverFire.Name(), false);
  SetActivePath(world, kGameUiCanvas.Name(), kBonusMoneyHolder.Name(), false);
  SetActivePath(world, kGameUiCanvas.Name(), kFeverBanner.Name(), false);
  PlayMusic(world, kStageMusic);
  _fever = false;
  _feverCount = 0;
}

void GuestManager::FeverTimes(float v) {
  _feverTimes = v;
  _feverCountedAt = GetWorld().GetClock().Time();
}

// With 20.0 left, last counted at clock 100.0 and now at 100.25, this leaves 19.75. Moving the
// stamp keeps the same stretch of time from being taken off twice.
void GuestManager::CountFeverTime() {
  const double now = GetWorld().GetClock().Time();
  _feverTimes -= static_cast<float>(now - _feverCountedAt);
  _feverCountedAt = now;
}

// FeverEnd only raises the flag and the hiding happens here, once per fever. Guests are found
// under the fever holder, stacks through the references collected as the fever orders were built.
void GuestManager::OnFixedStep() {
  if (!_feverEnd) return;
  _feverEnd = false;
  if (engine::Node* holder = GetWorld().Find(kFeverGuestObject.Name()))
    for (const auto& child : holder->Children())
      if (child->ActiveSelf()) child->SetActive(false);
  for (const engine::NodeRef& stack : _feverObj)
    if (engine::Node* node = stack.Get(); node && node->ActiveSelf()) node->SetActive(false);
  _feverObj.clear();
}

}  // namespace game
