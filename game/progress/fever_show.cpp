/*
 * Mirrors the guest manager's fever flag, read late in each frame, onto nodes and components
 * looked up once in OnCreate. While the flag is up, the words, the patience pill, the banner's
 * meter and its time are driven from here. _shown remembers that a fever was on display, so the
 * first frame after it hides the words and restores the pill, and later idle frames return at
 * once.
 */
#include "game/progress/fever_show.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/clock_text.h"
#include "game/core/shared_lookups.h"
#include "game/guests/guest_manager.h"
#include "game/progress/patience_meter.h"

namespace game {

namespace {

BUNSTACK_SCENE_LOOKUP(kFeverWords, kInGame, "FeverOrder/Text");
BUNSTACK_SCENE_LOOKUP(kBannerMeter, kInGame, "UI Canvas/FeverMode/Meter");
BUNSTACK_SCENE_LOOKUP(kBannerTime, kInGame, "UI Canvas/FeverMode/Time");
BUNSTACK_SCENE_LOOKUP(kPatiencePill, kInGame, "UI Canvas/GuestTime");

template <class T>
engine::ComponentRef<T> ComponentAt(engine::World& world, std::string_view path) {
  if (engine::Node* node = world.FindPath(path))
    if (T* c = node->GetComponent<T>()) return {c, node->LifeToken()};
  return {};
}

engine::NodeRef RefAt(engine::World& world, std::string_view path) {
  engine::Node* node = world.FindPath(path);
  return node != nullptr ? node->Ref() : engine::NodeRef{};
}

}  // namespace

void FeverShow::OnCreate() {
  engine::World& world = GetWorld();
  _guests = ComponentAt<GuestManager>(world, kGuestManagerObject.path);
  _meter = ComponentAt<PatienceMeter>(world, kBannerMeter.path);
  _timeLeft = ComponentAt<engine::Text>(world, kBannerTime.path);
  _words = RefAt(world, kFeverWords.path);
  _bubble = RefAt(world, kOrderBubble.path);
  _patience = RefAt(world, kPatiencePill.path);
  // Hidden here because OnLateFrame returns early until a first fever and would leave them
  // showing.
  if (engine::Node* words = _words.Get()) words->SetActive(false);
}

void FeverShow::OnLateFrame() {
  const GuestManager* guests = _guests.Get();
  const bool fever = guests != nullptr && guests->Fever();
  if (!fever && !_shown) return;
  if (engine::Node* words = _words.Get()) {
    const engine::Node* bubble = _bubble.Get();
    // Must run before the return below: on the frame a fever ends, this is what hides the words.
    // During a fever they follow the order bubble and vanish with it.
    words->SetActive(fever && bubble != nullptr && bubble->ActiveInHierarchy());
  }
  engine::Node* patience = _patience.Get();
  if (!fever) {
    // The next guest of the line shows its patience again.
    _shown = false;
    if (patience != nullptr) patience->SetActive(true);
    return;
  }
  _shown = true;
  // Every fever guest comes with the pill switched on: it stays off until the fever ends.
  if (patience != nullptr && patience->ActiveSelf()) patience->SetActive(false);
  // The manager can't be null here, since fever is true only with one. A time below zero, such as
  // -0.02, counts as 0 for both meter and text.
  const float seconds = std::fmax(guests->FeverTimes(), 0.0f);
  if (PatienceMeter* meter = _meter.Get()) meter->Show(seconds, GuestManager::kFeverSeconds, true);
  if (engine::Text* time = _timeLeft.Get()) {
    std::string text = ClockText(seconds);
    if (time->GetText() != text) time->SetText(std::move(text));
  }
}

}  // namespace game
