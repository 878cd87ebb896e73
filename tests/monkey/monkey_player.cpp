/*
 * Plays a running game by turning seeded random numbers into taps, keys, pad presses and waits.
 * Play repeats Act, which chooses one action from the last view and the stage's plan, and the
 * helpers feed it to the engine's input. They all end in Step, which alone runs a frame, then
 * reads a new view, checks the rules, counts what changed and keeps the view for the next choice.
 * A false from Step travels back through the helpers and ends Play, with failed_ or quit_ telling
 * why. Each random draw moves the shared generator, so adding, dropping or reordering one changes
 * what a seed replays.
 */
#include "tests/monkey/monkey_player.h"

#include <ostream>
#include <utility>

#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/screen/drawing.h"
#include "engine/ui/button.h"
#include "game/guests/guest_manager.h"
#include "game/ingredients/ingredient_manager.h"
#include "game/ingredients/ingredient_ui_button_script.h"
#include "game/ingredients/scene_lookup.h"

namespace monkey {

namespace {

// A failure report carries at most this many actions; older ones drop out.
constexpr std::size_t kRecentActions = 12;
// The settings store is read at least this often, and whenever anything a save follows changed.
constexpr long long kSavedEvery = 8;
// A press the game quits on; every other button is fair game.
constexpr const char* kQuitYes = "QuitDialog.Yes";
// Buttons that would end or stretch a stage at once, pressed only now and then in a stage.
constexpr const char* kRareInStage[] = {"OptionManager.GameSceneMenuOpen", "SpecialAbility.AllTimeUpButton"};
// These names are looked for inside the call descriptions of shown buttons, so they must follow
// any renaming in the game.
constexpr const char* kPauseOp = "OptionManager.GameSceneMenuOpen";
constexpr const char* kLeaveOp = "OptionManager.GetOutButton";
// On the map now and then straight for the score mode: its button, else a page arrow towards it.
constexpr const char* kScoreModeOp = "ScoreMode.MenuOpen";
constexpr const char* kPageRightOp = "DragSnapper.Right";
constexpr std::string_view kPanelOpen = "/OpenButton";  // a stage panel's start button (bound in code)

struct KeyChoice {
  int code;
  const char* name;
};
// The order matters: kCounterKeys cuts the list after Return, which keeps Escape and P out of a
// counter-only draw.
constexpr KeyChoice kKeys[] = {{'1', "1"},
                               {'2', "2"},
                               {'3', "3"},
                               {'4', "4"},
                               {'5', "5"},
                               {'6', "6"},
                               {engine::keys::kSpace, "Space"},
                               {engine::keys::kReturn, "Return"},
                               {engine::keys::kEscape, "Escape"},
                               {engine::keys::kP, "P"}};
constexpr int kCounterKeys = 8;  // the first eight: toppings and the bun

// How often each kind of action is picked, by what is on screen: waiting a few frames, a shown
// button, a key, a pad button, a tap anywhere, a right topping (times the stage's assist).
struct Weights {
  double idle, button, key, pad, anywhere, helping;
};
// These add up to 100, so each weight reads as a percentage.
constexpr Weights kElsewhere{10, 70, 8, 7, 5, 0};
// Without helping these add up to 68. At an assist of 0.95 helping adds 57, so about 46% of the
// actions are right toppings; at 0 there are none.
constexpr Weights kPlaying{45, 8, 8, 3, 4, 60};
// Keys weigh far more here, because the counter's keys must have no effect once the result is up.
constexpr Weights kUnderResult{40, 12, 35, 6, 7, 0};

// Gives null when the node is not found, so callers test one pointer.
template <class T>
T* ComponentOn(engine::World& world, const char* name) {
  engine::Node* node = world.Find(name);
  return node ? node->GetComponent<T>() : nullptr;
}

// A match anywhere in the description is enough, so a longer operation name containing this one
// matches too.
bool Calls(const engine::Button& button, std::string_view operation) {
  for (const std::string& call : button.DescribeCalls())
    if (call.find(operation) != std::string::npos) return true;
  return false;
}

// What a trace shows of the state, a line each time it changes.
std::string StateLine(const GameView& v) {
  // The clock is left out on purpose: it would change the line nearly every frame and flood the
  // trace. Indexes count from zero, so collection 1 with stage index 1 reads "stage 1-2".
  std::string line = v.scene;
  if (v.inStage)
    line +=
        v.scoreMode ? " score mode" : " stage " + std::to_string(v.collection) + "-" + std::to_string(v.stageIndex + 1);
  if (v.paused) line += ", paused";
  if (v.fading) line += ", fading";
  if (v.gameOver) line += ", over";
  if (v.resultShown) line += ", result";
  if (v.tutorialPage >= 0) line += ", tutorial page " + std::to_string(v.tutorialPage + 1);
  if (v.havePlayer)
    line += ", wallet " + std::to_string(v.memory.money) + ", tutorial flag " + std::to_string(v.memory.tutorial);
  return line;
}

}  // namespace

// Joins one launch's counts to the totals of the whole run. A counter missing here would stay at
// zero in the closing line.
void MonkeyStats::Add(const MonkeyStats& o) {
  frames += o.frames;
  stages += o.stages;
  scoreStages += o.scoreStages;
  secondCollection += o.secondCollection;
  results += o.results;
  scoreResults += o.scoreResults;
  clears += o.clears;
  leaves += o.leaves;
  lateLeaves += o.lateLeaves;
  purchases += o.purchases;
  tutorialsDone += o.tutorialsDone;
  launches += o.launches;
}

MonkeyPlayer::MonkeyPlayer(engine::Engine& engine, MonkeyRandom& random, long long firstFrame, std::ostream* trace,
                           BrokenSink onBroken)
    : engine_(engine), random_(random), trace_(trace), onBroken_(std::move(onBroken)), frame_(firstFrame) {
  // A player lives for one launch of the game, so adding these up gives the number of launches.
  stats_.launches = 1;
  // Some runs head for the score mode's page whenever they are on the map.
  towardsScoreMode_ = random_.Chance(0.5) ? 0.3 : 0.02;
}

// Called before the action's first frame runs, so the number is that of the last finished frame
// and the effect shows from the next one on.
void MonkeyPlayer::Note(const std::string& action) {
  std::string line = "frame " + std::to_string(frame_) + ": " + action;
  if (trace_) *trace_ << line << "\n";
  recent_.push_back(std::move(line));
  if (recent_.size() > kRecentActions) recent_.pop_front();
}

// Looks only at changes between two neighbouring views, so a state that lasts many frames counts
// once. Entering a stage also draws the plan for playing it.
void MonkeyPlayer::Count(const GameView& was, const GameView& now) {
  if (!was.inStage && now.inStage) {
    ++stats_.stages;
    if (now.scoreMode) ++stats_.scoreStages;
    if (now.collection == 2) ++stats_.secondCollection;
    // How this stage is played: hardly, half or mostly right, and whether it is left late.
    const double levels[] = {0.0, 0.5, 0.95};
    // Scales the helping weight in Act until the next stage draws a new one.
    assist_ = levels[random_.Below(3)];
    // Some stages are played to their end (most score-mode runs, which are long), some are left
    // late on purpose, the rest may be paused or left at any time.
    calm_ = random_.Chance(now.scoreMode ? 0.8 : 0.4);
    // A calm stage skips both draws. Of the ordinary stages 60% are not calm and 40% of those get
    // a leave time, about 24% in all; -1 means no planned leave.
    leaveAt_ = !calm_ && random_.Chance(0.4) ? random_.Unit() * 2.0 : -1.0;
    leaveTried_ = false;
  }
  if (was.inStage && now.inStage && now.resultShown && !was.resultShown) {
    ++stats_.results;
    if (now.scoreMode) ++stats_.scoreResults;
    if (now.cleared) ++stats_.clears;
  }
  // A fade with no result in either frame means the player walked out; the fade after a result is
  // the normal way back.
  if (was.inStage && now.inStage && now.fading && !was.fading && !now.resultShown && !was.resultShown) {
    ++stats_.leaves;
    // A called last guest also counts as late, whatever the clock says.
    if (now.clock < 2.0f || now.lastGuest) ++stats_.lateLeaves;
  }
  // Any drop in the wallet counts as a purchase. Both views need a player, or the wallets could
  // not be compared.
  if (now.havePlayer && was.havePlayer && now.memory.money < was.memory.money) ++stats_.purchases;
  if (now.havePlayer && was.havePlayer && now.memory.tutorial != 0 && was.memory.tutorial == 0) ++stats_.tutorialsDone;
}

// Once the run has failed or quit, further calls do nothing and return false.
bool MonkeyPlayer::Step() {
  if (failed_ || quit_) return false;
  ++frame_;
  ++stats_.frames;
  const bool running = engine_.Frame();
  // The saved progress is read at the latest on every eighth frame; the previous view is handed
  // over so changes can be noticed in between.
  GameView now = ReadGameView(engine_, haveView_ ? &view_ : nullptr, frame_ % kSavedEvery == 0);
  std::vector<Broken> broken = invariants_.Check(now);
  // An engine that stopped with an error becomes a broken rule; otherwise it would pass for the
  // player quitting.
  if (!running && !engine_.FatalError().empty())
    broken.push_back({"fatal", "the game cannot go on: " + engine_.FatalError()});
  // Must come before view_ is replaced below, as it needs both the old and the new view.
  if (haveView_) Count(view_, now);
  if (trace_ && (!haveView_ || StateLine(view_) != StateLine(now)))
    *trace_ << "frame " << frame_ << ": now " << StateLine(now) << "\n";
  view_ = std::move(now);
  haveView_ = true;
  // With a listener the breaks are handed on and play continues; without one the first broken
  // frame fills the failure and stops the run.
  if (!broken.empty() && onBroken_) {
    for (const Broken& b : broken) onBroken_(frame_, b);
  } else if (!broken.empty()) {
    failed_ = true;
    failure_.frame = frame_;
    failure_.broken = std::move(broken);
    failure_.where = "scene " + view_.scene +
                     (view_.inStage ? (view_.scoreMode ? ", the score mode"
                                                       : ", stage " + std::to_string(view_.collection) + "-" +
                                                             std::to_string(view_.stageIndex + 1))
                                    : std::string());
    if (view_.inStage) failure_.where += ", clock " + std::to_string(view_.clock) + " s";
    failure_.recentActions = recent_;
    return false;
  }
  // Tested after the rules, so without a listener a frame that both breaks a rule and ends the
  // game is reported as a failure.
  if (!running) {
    quit_ = true;
    return false;
  }
  return true;
}

// Zero frames is allowed and succeeds at once; LeaveLate can draw it.
bool MonkeyPlayer::Steps(int n) {
  for (int i = 0; i < n; ++i)
    if (!Step()) return false;
  return true;
}

// Press and release fall in separate frames, so the game sees the pointer held for one frame.
bool MonkeyPlayer::TapAt(float x, float y, const std::string& what) {
  Note("tap " + what + " at " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
  engine::Input& input = engine_.GetInput();
  input.PointerDown({x, y});
  if (!Step()) return false;
  input.PointerUp({x, y});
  return Step();
}

// A button without a point on the screen still costs a frame, so every action moves the run
// towards its budget. Position and path are taken before the tap, and the button is not touched
// once frames run.
bool MonkeyPlayer::TapButton(engine::Button& button) {
  const auto point = engine_.GetDrawing().ScreenPointOf(button.GetNode());
  if (!point) return Step();
  return TapAt(point->x, point->y, "\"" + button.GetNode().Path() + "\"");
}

bool MonkeyPlayer::Key(int code, const std::string& name) {
  Note("key " + name);
  engine_.GetInput().KeyDown(code);
  return Step();
}

bool MonkeyPlayer::Pad(int index) {
  const auto button = static_cast<engine::PadButton>(index);
  Note("pad " + std::string(engine::PadButtonName(button)));
  engine::GamepadState& pad = engine_.GetInput().Pad();
  // The pad must count as connected before its button goes down.
  pad.SetConnected(1);
  pad.ButtonDown(button);
  if (!Step()) return false;
  pad.ButtonUp(button);
  return Step();
}

// Returns the first match among the buttons shown now, or null. Look it up again after running
// frames, as LeaveLate does, since the buttons may have changed.
engine::Button* MonkeyPlayer::ButtonCalling(const char* operation) {
  for (engine::Button* b : engine_.GetDrawing().ShownButtons())
    if (Calls(*b, operation)) return b;
  return nullptr;
}

// Makes one right move for the current guest: a topping still wanted, or the bread when none is
// left. If there is no guest or the counter is not ready, it waits a frame.
bool MonkeyPlayer::Assist() {
  engine::World& world = engine_.GetWorld();
  const auto* guests = ComponentOn<game::GuestManager>(world, "GuestManager");
  const auto* picking = ComponentOn<game::IngredientManager>(world, "IngredientManager");
  engine::Node* bread = world.FindPath(game::kBreadButton.path);
  engine::Node* row = world.FindPath(game::kBarrelRow.path);
  if (!guests || !picking || !guests->_nowGuest || !bread || !bread->ActiveInHierarchy() || !row) return Step();
  std::vector<engine::Node*> wanted, open;
  for (const auto& child : row->Children()) {
    const auto* script = child->GetComponent<game::IngredientUiButtonScript>();
    engine::Node* face = child->FindChild(game::kBarrelOpen.Name());
    // Only toppings whose open face is active can be tapped.
    if (!script || !face || !face->ActiveInHierarchy()) continue;
    open.push_back(face);
    // Ingredient numbers start at 1 and the counts at 0, so number 1 reads entry 0. A number of 0
    // wraps to a huge index, which the size test below turns away.
    const auto k = static_cast<std::size_t>(static_cast<int>(script->_ingredientNumber) - 1);
    if (k < picking->_textNumber.size() && picking->_textObj[k].Get() && picking->_textNumber[k] > 0)
      wanted.push_back(face);
  }
  engine::Node* target = bread;
  // During fever the wanted counts are ignored: three times in four any open topping is tapped,
  // otherwise the bread.
  if (guests->Fever()) {
    if (!open.empty() && random_.Chance(0.75))
      target = open[static_cast<std::size_t>(random_.Below(static_cast<int>(open.size())))];
  } else if (!wanted.empty()) {
    target = wanted.front();
  }
  const auto point = engine_.GetDrawing().ScreenPointOf(*target);
  if (!point) return Step();
  return TapAt(point->x, point->y, "(helping) \"" + target->Path() + "\"");
}

bool MonkeyPlayer::LeaveLate() {
  // Set before anything can go wrong, so each stage gets one attempt even if no pause button is
  // shown.
  leaveTried_ = true;
  engine::Button* pause = ButtonCalling(kPauseOp);
  if (!pause) return Step();
  // A wait of 0 to 3 frames varies how soon the leave follows the pause.
  if (!TapButton(*pause) || !Steps(random_.Between(0, 3))) return false;
  engine::Button* leave = ButtonCalling(kLeaveOp);
  if (!leave) return Step();
  return TapButton(*leave);
}

// Picks and carries out one action. v refers to view_, which Step overwrites, so everything is
// decided before the first frame of the action runs.
bool MonkeyPlayer::Act() {
  const GameView& v = view_;
  const bool playing = v.inStage && !v.resultShown && !v.paused && !v.fading;
  // A planned late leave: in the last seconds on the clock, or once the last guest is called.
  if (playing && leaveAt_ >= 0.0 && !leaveTried_ && ((v.clock > 0.0f && v.clock <= leaveAt_) || v.lastGuest))
    return LeaveLate();

  std::vector<engine::Button*> buttons;
  for (engine::Button* b : engine_.GetDrawing().ShownButtons()) {
    // Quitting is never chosen from this list.
    if (Calls(*b, kQuitYes)) continue;
    bool rare = false;
    for (const char* op : kRareInStage) rare = rare || Calls(*b, op);
    // While playing, such a button stays in the list 2% of the time, and never in a calm stage.
    if (rare && playing && (calm_ || !random_.Chance(0.02))) continue;
    buttons.push_back(b);
  }
  // Tries the steps nearest the goal first: start from an open panel, then open the score mode,
  // then turn a page. If none is shown, an ordinary action follows.
  if (!v.inStage && v.scene == "StageMapScene" && random_.Chance(towardsScoreMode_)) {
    for (engine::Button* b : engine_.GetDrawing().ShownButtons()) {
      const std::string path = b->GetNode().Path();
      if (path.size() >= kPanelOpen.size() &&
          path.compare(path.size() - kPanelOpen.size(), kPanelOpen.size(), kPanelOpen) == 0)
        return TapButton(*b);
    }
    if (engine::Button* b = ButtonCalling(kScoreModeOp)) return TapButton(*b);
    if (engine::Button* b = ButtonCalling(kPageRightOp)) {
      if (!TapButton(*b)) return false;
      return Steps(30);  // the map glides to the next page
    }
  }
  const Weights& w = playing ? kPlaying : v.resultShown ? kUnderResult : kElsewhere;
  // With no buttons the button weight is 0, so the draw below cannot choose from an empty list.
  const double weights[] = {w.idle, buttons.empty() ? 0.0 : w.button, w.key, w.pad, w.anywhere, w.helping * assist_};
  double total = 0;
  for (double weight : weights) total += weight;
  // Takes the weights off one by one until the rest fits. While playing with assist 0.5 the total
  // is 98: a pick of 50 loses 45 for idle, and the remaining 5 falls under the button's 8. The
  // bound of 5 keeps rounding from running past the last kind.
  double pick = random_.Unit() * total;
  int kind = 0;
  while (kind < 5 && pick >= weights[kind]) pick -= weights[kind++];

  switch (kind) {
    case 0: {
      // Waits are longer under the result, up to 90 frames.
      const int n = random_.Between(1, v.resultShown ? 90 : 20);
      return Steps(n);
    }
    case 1:
      return TapButton(*buttons[static_cast<std::size_t>(random_.Below(static_cast<int>(buttons.size())))]);
    case 2: {
      // In a stage mostly the counter's keys, which must do nothing under the result panel.
      const bool counterOnly = (playing && calm_) || ((v.resultShown || playing) && random_.Chance(0.8));
      const int n = counterOnly ? kCounterKeys : static_cast<int>(std::size(kKeys));
      const KeyChoice& k = kKeys[random_.Below(n)];
      return Key(k.code, k.name);
    }
    case 3: {
      int button = random_.Below(static_cast<int>(engine::PadButton::Count));
      const auto b = static_cast<engine::PadButton>(button);
      // These buttons could pause or leave the stage, so a calm stage presses A instead.
      if (playing && calm_ &&
          (b == engine::PadButton::B || b == engine::PadButton::Back || b == engine::PadButton::Start))
        button = static_cast<int>(engine::PadButton::A);
      return Pad(button);
    }
    case 4: {
      const engine::PixelSize size = engine_.GetDrawing().ScreenSize();
      return TapAt(static_cast<float>(random_.Below(size.width)), static_cast<float>(random_.Below(size.height)),
                   "anywhere");
    }
    default:
      return Assist();
  }
}

MonkeyPlayer::Outcome MonkeyPlayer::Play(long long lastFrame) {
  // The first pass runs a plain frame, because Act needs a view to choose from. The budget is
  // tested between actions, so the last action may run a little past it.
  while (frame_ < lastFrame) {
    if (!haveView_ ? !Step() : !Act()) break;
  }
  if (failed_) return Outcome::Failed;
  if (quit_) return Outcome::Quit;
  return Outcome::BudgetSpent;
}

}  // namespace monkey
