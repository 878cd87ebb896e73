#include "app/autoplay/autoplay.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/screen/drawing.h"
#include "game/core/shared_lookups.h"
#include "game/flow/game_manager.h"
#include "game/flow/stage_manager.h"
#include "game/guests/guest_manager.h"
#include "game/guests/guest_script.h"
#include "game/ingredients/ingredient_gimmick_script.h"
#include "game/ingredients/ingredient_manager.h"
#include "game/ingredients/ingredient_ui_button_script.h"
#include "game/ingredients/scene_lookup.h"
#include "game/map/drag_snapper.h"
#include "game/progress/daily_stage.h"
#include "game/progress/gimmick_hints.h"
#include "game/progress/player_script.h"
#include "game/progress/result_script.h"

namespace app {

// What a tap at a point of the row would do, told by what is drawn on top there: a lid swallows
// it, a decoy or a barrel adds the ingredient it shows.
struct Pressable {
  int kind = -1;                // ingredient number - 1 the tap adds; -1 for none
  engine::Node* lid = nullptr;  // the lid lying on top, when it is one
  engine::Vec2 point;           // screen point of the button underneath
  int underneath = -1;          // ingredient of that button
  bool decoy = false;           // the tap lands on a decoy
};

namespace {

BUNSTACK_SCENE_LOOKUP(kTitleStart, game::kInTitle, "TitleCanvas/StartButton");
constexpr const char* kBarrelRow = game::kBarrelRow.path.data();
constexpr const char* kDecoyCanvas = game::kDecoyBarrels.Name().data();
constexpr const char* kLidCanvas = game::kBarrelLids.Name().data();
// A lid is dragged off like a finger would: down on it, a short swipe, up.
constexpr int kDragMoves = 6;
constexpr float kDragStepPx = -20.0f;
constexpr const char* kTutorialPages = game::kTutorialPages.path.data();
// A first-time hint about a trick: its cover takes the tap that closes it.
constexpr const char* kHintCover = game::kHintCover.path.data();
constexpr const char* kResultPanel = game::kResultPanel.path.data();
constexpr const char* kContinue = "Option Canvas/Background/ContinueButton";
constexpr const char* kStars = game::kResultStars.path.data();
constexpr const char* kPageArrows[] = {game::kPageRight.path.data(), game::kPageLeft.path.data()};
constexpr int kMapPages = 3;
// Frames for the map to move after an arrow press.
constexpr int kPageTurnFrames = 30;

// Generous limits so a stuck game is reported instead of hanging the run (virtual 60 fps).
constexpr long long kSceneChangeFrames = 60LL * 30;
constexpr long long kStageFrames = 60LL * 60 * 15;
// In a window a press starts at most every quarter second of real time, about four a second
// whatever the display's refresh rate.
constexpr double kPacedGapSeconds = 0.25;
// The result stars appear one every half second; wait for all three before reading them.
constexpr int kStarFrames = 60 * 2;
// Of the bot's mistakes, the share that closes a burger too early (the rest are wrong or
// extra toppings).
constexpr float kEarlyBunShare = 0.25f;
// Of the chance of a mistake, the share of guests the bot freezes on until they time out.
constexpr double kHesitateShare = 0.5;
// Fever orders are not displayed; a stack of this many toppings earns the fever bonus.
constexpr int kFeverToppings = 3;

// The managers the bot reads are roots of the game scene: looked up among the roots only, so a
// step on the title or the map (where they are missing) does not walk every node of the scene.
template <class T>
T* ComponentOn(engine::World& world, const char* name) {
  engine::Node* node = world.FindPath(name);
  return node ? node->GetComponent<T>() : nullptr;
}

bool Shown(engine::World& world, std::string_view path) {
  const engine::Node* node = world.FindPath(path);
  return node && node->ActiveInHierarchy();
}

Pressable Classify(engine::Drawing& drawing, engine::Node& open, int underneath) {
  Pressable out;
  const auto point = drawing.ScreenPointOf(open);
  if (!point) return out;
  out.point = *point;
  out.underneath = underneath;
  for (engine::Node* n = drawing.HitTest(*point); n != nullptr; n = n->Parent()) {
    const engine::Node* parent = n->Parent();
    if (parent != nullptr && parent->Parent() != nullptr && parent->Parent()->name == kLidCanvas) {
      out.lid = n;
      return out;
    }
    if (const auto* script = n->GetComponent<game::IngredientUiButtonScript>()) {
      const int kind = static_cast<int>(script->_ingredientNumber) - 1;
      if (kind >= 0 && kind < game::IngredientManager::kToppingKinds) out.kind = kind;
      out.decoy = parent != nullptr && parent->name == kDecoyCanvas;
      return out;
    }
  }
  return out;
}

// Every open barrel of the row and every decoy laid over it, in that order, where each is drawn
// now. Telling what a tap on one would do takes a hit test, so each is classified only when a
// decision first looks at it: most presses need the first wanted one, a bun press none.
class Pressables {
 public:
  Pressables(engine::World& world, engine::Drawing& drawing, ButtonRow& barrels, ButtonRow& decoys)
      : drawing_(drawing) {
    Gather(world.FindPath(kBarrelRow), barrels);
    Gather(world.Find(kDecoyCanvas), decoys);
  }

  // The first pressable from position `i` on (advanced past it), or nullptr at the end.
  const Pressable* Next(std::size_t& i) {
    for (; i < open_.size(); ++i) {
      Slot& slot = open_[i];
      if (!slot.classified) {
        slot.pressable = Classify(drawing_, *slot.open, slot.underneath);
        slot.classified = true;
      }
      if (slot.pressable.kind >= 0 || slot.pressable.lid) return &open_[i++].pressable;
    }
    return nullptr;
  }

  // The first pressable that `wanted` accepts, or nullptr.
  template <class Wanted>
  const Pressable* First(Wanted wanted) {
    std::size_t i = 0;
    while (const Pressable* p = Next(i))
      if (wanted(*p)) return p;
    return nullptr;
  }

 private:
  struct Slot {
    engine::Node* open;
    int underneath;
    bool classified = false;
    Pressable pressable;
  };

  void Gather(engine::Node* parent, ButtonRow& row) {
    if (!parent) return;
    // The buttons under a parent are looked for again only when something under it changed.
    if (row.parent.Get() != parent || row.version != parent->SubtreeVersion()) {
      row.parent = parent->Ref();
      row.version = parent->SubtreeVersion();
      row.buttons.clear();
      for (const auto& child : parent->Children()) {
        const auto* script = child->GetComponent<game::IngredientUiButtonScript>();
        engine::Node* open = child->FindChild(game::kBarrelOpen.Name());
        if (script && open) row.buttons.push_back({open, script});
      }
    }
    for (const ButtonRow::Button& button : row.buttons)
      if (button.open->ActiveInHierarchy())
        open_.push_back({button.open, static_cast<int>(button.script->_ingredientNumber) - 1, false, {}});
  }

  engine::Drawing& drawing_;
  std::vector<Slot> open_;
};

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, AutoplayConfig config)
    : engine_(engine), config_(std::move(config)), random_(config_.seed, engine::RandomStream::kAutomation) {}

engine::World& Autoplay::World() { return engine_.GetWorld(); }

bool Autoplay::Fail(const std::string& message) {
  if (error_.empty())
    error_ = message + " (frame " + std::to_string(frames_) + ", scene \"" + World().ActiveSceneName() + "\")";
  return false;
}

bool Autoplay::Step() {
  if (ended_) return false;
  if (config_.maxFrames && frames_ >= *config_.maxFrames) {
    frameLimitReached_ = ended_ = true;
    return false;
  }
  ++frames_;
  if (!engine_.Frame()) {
    ended_ = true;
    return Fail("the game ended");
  }
  TimeFevers();
  if (config_.afterFrame) config_.afterFrame();
  return true;
}

void Autoplay::TimeFevers() {
  engine::World& world = World();
  const auto* guests = ComponentOn<game::GuestManager>(world, "GuestManager");
  // A fever still running when the stage ends lasts until then.
  const bool running = guests != nullptr && guests->Fever() && !game::GameManager::GetInstance(world)->_gameOver;
  const double now = world.GetClock().Time();
  if (running && !feverStart_) feverStart_ = now;
  if (!running && feverStart_) {
    fevers_.push_back(std::round((now - *feverStart_) * 10.0) / 10.0);
    feverStart_.reset();
  }
}

bool Autoplay::Steps(int n) {
  for (int i = 0; i < n; ++i)
    if (!Step()) return false;
  return true;
}

template <class Ready>
bool Autoplay::WaitFor(Ready ready, long long maxFrames, const char* what) {
  for (long long i = 0; !ready(); ++i) {
    if (i >= maxFrames) return Fail(std::string("gave up waiting for ") + what);
    if (!Step()) return false;
  }
  return true;
}

bool Autoplay::PauseSince(double pressStart) {
  if (!config_.paced) return true;
  const engine::Clock& clock = World().GetClock();
  while (clock.UnscaledTime() - pressStart < kPacedGapSeconds)
    if (!Step()) return false;
  return true;
}

double Autoplay::Now() { return World().GetClock().UnscaledTime(); }

bool Autoplay::TapWhenUncovered(engine::Node& node, const std::string& what) {
  // An overlay (the ad card, a fade) takes every tap while it is up: wait until a tap on the
  // button's middle would reach the button.
  auto uncovered = [&] {
    engine::Drawing& drawing = engine_.GetDrawing();
    const auto point = drawing.ScreenPointOf(node);
    if (!point) return false;
    for (const engine::Node* n = drawing.HitTest(*point); n != nullptr; n = n->Parent())
      if (n == &node) return true;
    return false;
  };
  if (!WaitFor(uncovered, kSceneChangeFrames, ("an uncovered " + what).c_str())) return false;
  return Tap(node, what);
}

bool Autoplay::Tap(engine::Node& node, const std::string& what) {
  const auto point = engine_.GetDrawing().ScreenPointOf(node);
  if (!point) return Fail(what + " is not on screen");
  return TapAt(*point, what);
}

bool Autoplay::TapAt(engine::Vec2 point, const std::string& /*what*/) {
  const double start = Now();
  engine::Input& input = engine_.GetInput();
  input.PointerDown(point);
  if (!Step()) return false;
  input.PointerUp(point);
  if (!Step()) return false;
  return PauseSince(start);
}

bool Autoplay::DragLid(engine::Vec2 from) {
  const double start = Now();
  engine::Input& input = engine_.GetInput();
  input.PointerDown(from);
  if (!Step()) return false;
  engine::Vec2 at = from;
  for (int i = 0; i < kDragMoves; ++i) {
    at.y += kDragStepPx;
    input.PointerMove(at);
    if (!Step()) return false;
  }
  input.PointerUp(at);
  if (!Step()) return false;
  return PauseSince(start);
}

bool Autoplay::LeaveTitle() {
  if (!WaitFor([&] { return Shown(World(), std::string(kTitleStart.path)); }, kSceneChangeFrames,
               "the title's start button"))
    return false;
  if (!Tap(*World().FindPath(kTitleStart.path), std::string(kTitleStart.path))) return false;
  return SettleOnMap();
}

bool Autoplay::SettleOnMap() {
  auto settled = [&] {
    engine::World& world = World();
    if (world.ActiveSceneName() != "StageMapScene") return false;
    const game::GameManager* gm = game::GameManager::GetInstance(world);
    return gm->_scene == game::DataCollection::EChangeScene::STAGEMAP && !gm->_fadeAction;
  };
  if (!WaitFor(settled, kSceneChangeFrames, "the stage map")) return false;
  // The map applies the last outcome and unlocks on its physics steps: give it a moment.
  return Steps(10);
}

bool Autoplay::TurnPagesTo(engine::Node& node) {
  engine::Drawing& drawing = engine_.GetDrawing();
  for (const char* arrow : kPageArrows) {
    for (int turn = 0; turn + 1 < kMapPages && !drawing.ScreenPointOf(node); ++turn) {
      engine::Node* button = World().FindPath(arrow);
      if (!button || !button->ActiveInHierarchy()) break;
      if (!TapWhenUncovered(*button, arrow) || !Steps(kPageTurnFrames)) return false;
    }
  }
  return true;
}

void Autoplay::Observe(StageReport& report) {
  engine::World& world = World();
  const auto* guests = ComponentOn<game::GuestManager>(world, "GuestManager");
  std::size_t unseen = watched_.size();  // the first entry whose verdicts are still to be looked at
  if (guests) {
    if (engine::Node* node = guests->CurrentGuest()) {
      auto* script = node->GetComponent<game::GuestScript>();
      // The guest at the counter stays there for many frames: look it up once.
      if (script && script != atCounter_.Get()) {
        atCounter_ = engine::ComponentRef<game::GuestScript>(script, node->LifeToken());
        const bool known =
            std::any_of(watched_.begin(), watched_.end(), [&](const Watched& w) { return w.guest.Get() == script; });
        if (!known) watched_.push_back({atCounter_});
      }
    }
  }
  // Verdicts change a few times a guest, while hundreds of guests may be watched: look them all
  // over only when one may have changed, else just the new one. A gone guest can wait in the
  // list, it counts no more.
  const std::uint64_t verdicts = game::GuestScript::VerdictChanges();
  if (verdicts != seenVerdicts_) {
    seenVerdicts_ = verdicts;
    unseen = 0;
  }
  NoteVerdicts(report, unseen);
  // A failed stage drops its earnings at settlement; report what was earned while playing.
  if (!Shown(world, kResultPanel))
    if (const game::PlayerScript* player = game::PlayerScript::Find(world)) {
      playedStageMoney_ = player->_stageMoney;
      playedFeverBonus_ = player->_bonusMoney;
    }
}

void Autoplay::NoteVerdicts(StageReport& report, std::size_t from) {
  // One pass: note new verdicts and time-outs, and drop the guests that are gone.
  std::size_t kept = from;
  for (std::size_t i = from; i < watched_.size(); ++i) {
    Watched& w = watched_[i];
    const game::GuestScript* g = w.guest.Get();
    if (!g) continue;
    const auto judgment = static_cast<std::size_t>(g->GSGuestJudgment());
    if (!w.judged && judgment < report.judgments.size()) {
      w.judged = true;
      ++report.judgments[judgment];
    }
    if (!w.timedOut && g->TimeOut()) {
      w.timedOut = true;
      ++report.guestsTimedOut;
    }
    if (&watched_[kept] != &w) watched_[kept] = std::move(w);
    ++kept;
  }
  watched_.resize(kept);
}

bool Autoplay::PressTopping(const Pressable& p, StageReport& report) {
  if (p.decoy) ++report.decoysPressed;
  return TapAt(p.point, "a topping");
}

bool Autoplay::Hesitates(const game::GuestManager& guests) {
  engine::Node* node = guests.CurrentGuest();
  game::GuestScript* guest = node ? node->GetComponent<game::GuestScript>() : nullptr;
  if (!guest) return false;
  if (decided_.Get() != guest) {
    // A new guest: now and then the bot freezes and lets this one's patience run out.
    decided_ = engine::ComponentRef<game::GuestScript>(guest, node->LifeToken());
    hesitating_ = !guests.Fever() && config_.mistakes > 0.0 && random_.Value() < config_.mistakes * kHesitateShare;
  }
  return hesitating_;
}

bool Autoplay::PressForOrder(StageReport& report, bool& pressed) {
  pressed = false;
  engine::World& world = World();
  const auto* guests = ComponentOn<game::GuestManager>(world, "GuestManager");
  const auto* picking = ComponentOn<game::IngredientManager>(world, "IngredientManager");
  engine::Node* bread = world.FindPath(game::kBreadButton.path);
  if (guests && !guests->_nowGuest) decided_ = {};  // guest objects come back: a visit ends here
  if (!guests || !picking || !guests->_nowGuest || !bread || !bread->ActiveInHierarchy()) return true;
  // Barrels glide while the gimmick's hands are in the row: wait until they stand still.
  const auto* tricks = ComponentOn<game::IngredientGimmickScript>(world, kDecoyCanvas);
  if (tricks && tricks->_fastSuccess) return true;
  if (Hesitates(*guests)) return true;
  Pressables row(world, engine_.GetDrawing(), barrels_, decoys_);
  auto addsAny = [&](auto wanted) {
    return row.First([&](const Pressable& p) { return p.kind >= 0 && wanted(p.kind); });
  };

  if (!guests->Fever()) {
    feverPieces_ = 0;
  } else {
    // A fever guest shows no order: any three toppings and the bun.
    pressed = true;
    if (feverPieces_ < kFeverToppings)
      if (const Pressable* any = addsAny([](int) { return true; })) {
        ++feverPieces_;
        return PressTopping(*any, report);
      }
    feverPieces_ = 0;
    ++report.guestsServed;
    return Tap(*bread, bread->Path());
  }
  // The order display hands its count labels over once it is laid out; until then there is
  // nothing to read.
  bool orderShown = false;
  for (const engine::NodeRef& label : picking->_textObj) orderShown = orderShown || label.Get() != nullptr;
  if (!orderShown) return true;
  auto needed = [&](int kind) {
    const auto k = static_cast<std::size_t>(kind);
    return picking->_textObj[k].Get() && picking->_textNumber[k] > 0;
  };
  bool anyNeeded = false;
  for (int k = 0; k < game::IngredientManager::kToppingKinds; ++k) anyNeeded = anyNeeded || needed(k);

  pressed = true;
  if (config_.mistakes > 0.0 && random_.Value() < config_.mistakes) {
    // Now and then the bun before the order is complete; otherwise a topping the order does
    // not (or no longer) need.
    if (anyNeeded && random_.Value() < kEarlyBunShare) {
      ++report.guestsServed;
      return Tap(*bread, bread->Path());
    }
    std::vector<const Pressable*> wrong;
    std::size_t i = 0;
    while (const Pressable* p = row.Next(i))
      if (p->kind >= 0 && !needed(p->kind)) wrong.push_back(p);
    if (!wrong.empty())
      return PressTopping(*wrong[static_cast<std::size_t>(random_.Range(0, static_cast<int>(wrong.size())))], report);
  }
  if (!anyNeeded) {
    ++report.guestsServed;
    return Tap(*bread, bread->Path());
  }
  // A decoy adds what it shows, so one showing a wanted topping is as good as its barrel.
  if (const Pressable* p = addsAny(needed)) return PressTopping(*p, report);
  // The wanted barrel is under a lid: drag the lid away.
  auto coversWanted = [&](const Pressable& p) { return p.underneath >= 0 && needed(p.underneath); };
  if (const Pressable* p = row.First([&](const Pressable& q) { return q.lid && coversWanted(q); })) {
    ++report.lidsDragged;
    return DragLid(p->point);
  }
  // Only a decoy of something else covers it: press through it and pay for the extra piece.
  if (const Pressable* p = row.First([&](const Pressable& q) { return q.kind >= 0 && coversWanted(q); }))
    return PressTopping(*p, report);
  // The wanted topping is nowhere on the row: serve what there is.
  ++report.guestsServed;
  return Tap(*bread, bread->Path());
}

bool Autoplay::PlayUntilResult(StageReport& report, long long until) {
  engine::World& world = World();
  while (!Shown(world, kResultPanel)) {
    if (frames_ >= until) return Fail("the stage did not end (no result panel)");
    Observe(report);
    if (Shown(world, kTutorialPages)) {
      if (!Tap(*world.FindPath(kTutorialPages), kTutorialPages)) return false;
      continue;
    }
    if (Shown(world, kHintCover)) {
      if (!Tap(*world.FindPath(kHintCover), kHintCover)) return false;
      continue;
    }
    bool pressed = false;
    if (!PressForOrder(report, pressed)) return false;
    if (!pressed && !Step()) return false;
  }
  Observe(report);
  return true;
}

bool Autoplay::PlayStage(const StageTarget& target, StageReport& report, bool last) {
  engine::World& world = World();
  report = StageReport{};
  report.stage = target.name;
  report.seed = config_.seed;
  const long long start = frames_;
  engine::Node* button = world.FindPath(target.mapButton);
  if (!button || !button->ActiveInHierarchy()) {
    report.locked = true;
    return true;
  }
  if (!TurnPagesTo(*button)) return false;
  if (!engine_.GetDrawing().ScreenPointOf(*button)) {
    report.unreachable = "its map button is open but off screen, and the page arrows do not bring it into view";
    return true;
  }
  if (!TapWhenUncovered(*button, target.mapButton)) return false;
  if (!WaitFor([&] { return Shown(world, target.openButton); }, kSceneChangeFrames, "the stage's panel")) return false;
  if (!TapWhenUncovered(*world.FindPath(target.openButton), target.openButton)) return false;
  auto inGame = [&] {
    return world.ActiveSceneName() == "GameScene" &&
           game::GameManager::GetInstance(world)->_scene == game::DataCollection::EChangeScene::GAME;
  };
  if (!WaitFor(inGame, kSceneChangeFrames, "the game scene")) return false;
  watched_.clear();
  atCounter_ = {};
  playedStageMoney_ = playedFeverBonus_ = 0;
  fevers_.clear();
  feverStart_.reset();
  if (!PlayUntilResult(report, frames_ + kStageFrames)) return false;
  report.fevers = fevers_;

  const game::StageManager* stage = game::StageManager::GetInstance(world);
  report.cleared = stage->_stageClear;
  report.stageMoney = playedStageMoney_;
  report.feverBonus = playedFeverBonus_;
  if (!Steps(kStarFrames)) return false;
  if (engine::Node* stars = world.FindPath(kStars))
    for (const auto& star : stars->Children()) report.stars += star->ActiveSelf() ? 1 : 0;
  if (const game::PlayerScript* player = game::PlayerScript::Find(world)) report.wallet = player->_myMoney;
  report.dailyLine = game::DailyRun::Of(world).line;

  if (!WaitFor([&] { return Shown(world, kContinue); }, kSceneChangeFrames, "the continue button")) return false;
  if (last && config_.stayOnLastResult) {
    report.frames = frames_ - start;
    return true;
  }
  if (!Tap(*world.FindPath(kContinue), kContinue)) return false;
  if (!SettleOnMap()) return false;
  report.frames = frames_ - start;
  return true;
}

bool Autoplay::Run(std::ostream& out) {
  // The bot is the only player: the window's own mouse must not move its presses.
  engine::Input& input = engine_.GetInput();
  input.SetPointerScripted(true);
  struct Release {
    engine::Input& input;
    ~Release() { input.SetPointerScripted(false); }
  } release{input};
  if (!LeaveTitle()) return frameLimitReached_;
  std::string unreachable;
  for (const StageTarget& target : config_.stages) {
    StageReport report;
    if (!PlayStage(target, report, &target == &config_.stages.back())) return frameLimitReached_;
    out << report.ToJson().dump() << "\n" << std::flush;
    if (!report.unreachable.empty()) unreachable += (unreachable.empty() ? "" : ", ") + target.name;
  }
  if (!unreachable.empty()) return Fail("could not reach the open stage(s) " + unreachable);
  // With a frame count the game runs on to it (the last result's count-up, for a screenshot).
  if (config_.maxFrames)
    while (Step()) {
    }
  return true;
}

}  // namespace app
