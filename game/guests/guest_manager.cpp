/*
 * Keeps the line as child nodes in queue order, with `_nextGuest` as the index of the guest to
 * call next. Templates load in OnCreate, the line is made from them on the first frame, and
 * OnFrame then fills the counter whenever `_nowGuest` and `_guestObj` are both clear. The guest's
 * own leaving sequences clear those two and advance `_nextGuest`, then start the move that brings
 * the line forward. Fever guests live under a separate holder and leave `_nextGuest` alone, so the
 * line resumes where it stopped.
 */
#include "game/guests/guest_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/draw/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/play_state.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_phase.h"
#include "game/core/stage_state.h"
#include "game/guests/guest_script.h"
#include "game/guests/hamburger_manager.h"

namespace game {

namespace {

constexpr std::array<const char*, GuestManager::kTemplateCount> kTemplateNames = {"BlackWoman", "Gang", "Grandmother",
                                                                                  "Rocker", "GimmickGuest_0"};

// Queue guests further back are smaller and darker; these are the stage-start values by place.
struct PlaceLook {
  float scale;
  float shade;
};
constexpr PlaceLook kStartLooks[] = {{1.0f, 1.0f}, {0.8f, 0.6f}, {0.6f, 0.3f}};

engine::Color Shade(float c) {
  // Clamped before the cast, since a float outside the byte range has no defined conversion. The
  // added half rounds to nearest: 0.6 gives 153.5, cut to 153.
  const auto v = static_cast<std::uint8_t>(c <= 0.0f ? 0.0f : (c >= 1.0f ? 255.0f : c * 255.0f + 0.5f));
  return engine::Color{v, v, v, 255};
}

void SetOrder(engine::Node* look, int order) {
  if (!look) return;
  if (auto* sprite = look->GetComponent<engine::SpriteRenderer>()) sprite->SetOrderInLayer(order);
  if (engine::Node* inner = look->Child(0))
    if (auto* sprite = inner->GetComponent<engine::SpriteRenderer>()) sprite->SetOrderInLayer(order + 1);
}

// The scale goes on the parent of all three looks, but only the waiting look is tinted, so a
// pleased or displeased look keeps its own colour.
void SetWaitingLook(engine::Node& guest, float k, float c) {
  engine::Node* mid = guest.FindChild(kGuestLooks);
  if (!mid) return;
  mid->SetLocalScale({k, k});
  if (engine::Node* waiting = mid->Child(0))
    if (auto* sprite = waiting->GetComponent<engine::SpriteRenderer>()) sprite->SetColor(Shade(c));
}

}  // namespace

void GuestManager::OnCreate() {
  engine::World& world = GetWorld();
  if (engine::Node* hub = world.Find(kHamburgerManagerObject.Name()))
    if (auto* h = hub->GetComponent<HamburgerManager>()) _hamburgerM = {h, hub->LifeToken()};
  _guestTemplates.assign(kTemplateCount, nullptr);
  if (engine::Resources* resources = world.GetServices().resources)
    for (int i = 0; i < kTemplateCount; ++i) _guestTemplates[i] = resources->LoadJson(kTemplatePaths[i]);
}

// `d` must be a valid template index. Returns nullptr when that template did not load, and callers
// then go without the guest. The name set here is what a leaving guest reports to the result
// screen.
engine::Node* GuestManager::MakeGuest(int d, engine::Node& parent, int order) {
  const nlohmann::json* tmpl = _guestTemplates[static_cast<std::size_t>(d)];
  if (!tmpl) return nullptr;
  engine::Node& guest = GetWorld().Instantiate(*tmpl, &parent, kTemplatePaths[static_cast<std::size_t>(d)]);
  guest.name = kTemplateNames[static_cast<std::size_t>(d)];
  guest.SetLocalScale({1.0f, 1.0f});
  if (engine::Node* mid = guest.FindChild(kGuestLooks))
    for (std::size_t look = 0; look < 3; ++look) SetOrder(mid->Child(look), order);
  return &guest;
}

// The first guest of a gimmick stage is always a plain one. After that a roll of 0 to 99 must
// exceed 20, or 40 in infinity mode, and the stage must have gimmick guests left; each one chosen
// uses one up. Every other path redraws a gimmick index until it is plain.
int GuestManager::ChooseTemplate() {
  engine::Random& random = GetWorld().GetRandom();
  StageState& stage = *StageStateOf(GetWorld());
  auto normal = [&random] {
    int d = kGimmickTemplate;
    while (d == kGimmickTemplate) d = random.Range(0, kTemplateCount);
    return d;
  };
  int d = random.Range(0, kTemplateCount);
  if (!stage.GSGimmickGuestStage()) return d == kGimmickTemplate ? normal() : d;
  if (_guestOne <= 0) {
    ++_guestOne;
    return d == kGimmickTemplate ? normal() : d;
  }
  const int e = random.Range(0, 100);
  const int threshold = stage.GSInfinityMode() ? 40 : 20;
  if (e <= threshold) return d == kGimmickTemplate ? normal() : d;
  if (stage.GSGimmickGuestNumber() > 0) {
    stage.GSGimmickGuestNumber(stage.GSGimmickGuestNumber() - 1);
    return kGimmickTemplate;
  }
  return d == kGimmickTemplate ? normal() : d;
}

void GuestManager::OnFirstFrame() {
  const int n = StageStateOf(GetWorld())->_maxGuest;
  _sortingOrderNum = n;
  for (int i = 0; i < n; ++i) {
    const int d = ChooseTemplate();
    engine::Node* guest = MakeGuest(d, GetNode(), _sortingOrderNum);
    if (!guest) continue;
    // Places run to the right from the counter: 1.27, 1.97, 2.67 and so on. The drawing order
    // falls by one per guest, so those in front cover those behind.
    guest->SetLocalPosition({kFrontX + kPlaceWidth * static_cast<float>(i), kLineY});
    const PlaceLook look = kStartLooks[i < 2 ? i : 2];
    SetWaitingLook(*guest, look.scale, look.shade);
    guest->SetActive(true);
    if (engine::Node* mid = guest->FindChild(kGuestLooks))
      if (engine::Node* waiting = mid->Child(0)) waiting->SetActive(true);
    --_sortingOrderNum;
    // Only marks the guest; the gimmick itself is raised on the first frame its patience runs at
    // the counter.
    if (d == kGimmickTemplate)
      if (auto* script = guest->GetComponent<GuestScript>()) script->GimmickGuest(true);
  }
}

// The order matters: RandomHamburger builds the burger and stores it in `_preferTopping`, which
// the hub is then given. The guest's patience runs only once `_guestObj`, its own called flag and
// `_nowGuest` are all set.
void GuestManager::CallQueueGuest(engine::Node& guest, bool fever) {
  _guestObj = guest.Ref();
  auto* script = guest.GetComponent<GuestScript>();
  if (script) script->RandomHamburger();
  if (HamburgerManager* hub = _hamburgerM.Get()) {
    if (fever)
      hub->HamburgerSelect(_preferTopping, true);
    else
      hub->HamburgerSelect(_preferTopping);
  }
  if (script) script->IsNowBespeak(true);
  _nowGuest = true;
}

void GuestManager::OnFrame() {
  PlayState& gm = *PlayStateOf(GetWorld());
  if (gm._gameMode != DataCollection::EGameMode::SPEEDTOUCHGAME) return;
  StageState& sm = *StageStateOf(GetWorld());
  // The fever's time stops with the stage, so a stage that ends or is left mid-fever takes the
  // fever's banner, fire and music down itself; the fever guest stays where it stood.
  if (_fever) {
    const StagePhase phase = CurrentStagePhase(GetWorld());
    if (phase == StagePhase::Ended || phase == StagePhase::Leaving) FeverStopWithTheStage();
  }
  if (_nowGuest || _guestObj.Get() || !GuestsMayCome(GetWorld())) return;
  if (sm._feverStageM && _fever) {
    if (sm._nowGuest >= sm._maxGuest) return;
    if (engine::Node* guest = GuestFeverCreate()) CallQueueGuest(*guest, true);
    return;
  }
  // Departed guests are counted only once they have fully left, so the count lags the line by one.
  const int allowance = sm._feverStageM ? 1 : -1;
  if (sm._nowGuest >= sm._maxGuest + allowance) return;
  if (_nextGuest >= sm._maxGuest) return;
  if (engine::Node* guest = GetNode().Child(static_cast<std::size_t>(_nextGuest))) CallQueueGuest(*guest, false);
}

int GuestManager::GetOverToppingMaximum() const {
  if (engine::Node* guest = _guestObj.Get())
    if (auto* script = guest->GetComponent<GuestScript>()) return script->GetOverToppingMaximum();
  return GuestScript::kOverToppingMaximum;
}

void GuestManager::SpeedGuestOut() {
  if (engine::Node* guest = _guestObj.Get())
    if (auto* script = guest->GetComponent<GuestScript>()) script->SpeedEndGuest();
}

void GuestManager::SpeedNextGuestMove() {
  StartSequence("GuestManager.StartSpeedNextGuestMove", StartSpeedNextGuestMove());
}

// Starts at `_nextGuest`, which the leaving guest has already advanced, so the new front guest
// takes scale 1 and full brightness. The next ones get 0.7 and 0.62, then 0.6 and 0.24, and the
// shade stops at black.
engine::Sequence GuestManager::StartSpeedNextGuestMove() {
  float k = 1.0f;
  float c = 1.0f;
  bool firstStep = false;
  const int maxGuest = StageStateOf(GetWorld())->_maxGuest;
  for (int i = _nextGuest; i < maxGuest; ++i) {
    if (engine::Node* guest = GetNode().Child(static_cast<std::size_t>(i))) {
      const engine::Vec2 p = guest->LocalPosition();
      guest->SetLocalPosition({p.x - kPlaceWidth, p.y});
      SetWaitingLook(*guest, k, c);
    }
    if (!firstStep) {
      k = 0.7f;
      firstStep = true;
    } else {
      k -= 0.1f;
    }
    c -= 0.38f;
    if (c <= 0.0f) c = 0.0f;
    co_await engine::Wait{0.01f};
  }
}

// Draws from all templates without ChooseTemplate, so a gimmick figure here raises no gimmick and
// uses none of the stage's supply. It stands on the front guest's place and shows the pleased look
// from the start.
engine::Node* GuestManager::GuestFeverCreate() {
  engine::Node* holder = GetWorld().Find(kFeverGuestObject.Name());
  if (!holder) return nullptr;
  const int d = GetWorld().GetRandom().Range(0, kTemplateCount);
  // Over every queue guest: the front one is drawn at the line's length and its inner sprites
  // one above.
  const int order = std::max(kFeverOrder, StageStateOf(GetWorld())->_maxGuest + 2);
  engine::Node* guest = MakeGuest(d, *holder, order);
  if (!guest) return nullptr;
  guest->SetLocalPosition({kFrontX, kLineY});
  guest->SetActive(true);
  if (engine::Node* mid = guest->FindChild(kGuestLooks))
    if (engine::Node* pleased = mid->Child(1)) pleased->SetActive(true);
  return guest;
}

}  // namespace game
