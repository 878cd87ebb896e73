#include "game/pad/pad_navigator.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/draw/camera.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/screen/drawing.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scrollbar.h"
#include "game/core/play_state.h"
#include "game/core/shared_lookups.h"
#include "game/core/stage_phase.h"
#include "game/pad/pad_layout.h"

namespace game {

namespace {

constexpr std::size_t kRemembered = 8;

template <class T>
engine::ComponentRef<T> RefTo(T* component) {
  return component != nullptr ? engine::ComponentRef<T>(component, component->GetNode().LifeToken())
                              : engine::ComponentRef<T>{};
}

// Overlays that take a touch anywhere (the tutorial's pages): while one shows, A is theirs and
// the focused button is not pressed with it.
constexpr std::string_view kTouchAnywhere[] = {kTutorialPages.path};

// Where a fresh focus goes first when it is there, in this order: the safe answer of a
// question; the map's stage that carries the pin (the one to play next).
struct FirstFocus {
  std::string_view button;
  std::string_view shownBeside;  // a sibling that must be shown, or empty
};
constexpr FirstFocus kFirstFocus[] = {{"NoButton", {}}, {kStageEntryButton.Name(), kStageEntryPin.Name()}};

bool IsFirstFocus(const FirstFocus& first, const engine::Node& node) {
  if (node.name != first.button) return false;
  if (first.shownBeside.empty()) return true;
  const engine::Node* parent = node.Parent();
  const engine::Node* beside = parent ? parent->FindChild(first.shownBeside) : nullptr;
  return beside != nullptr && beside->ActiveInHierarchy();
}

// Shown, and on top: under the pause menu the menu's buttons take A.
bool TouchAnywhereShown(engine::World& world) {
  if (StageLayerOnTop(world) == StageLayer::PauseMenu) return false;
  for (std::string_view path : kTouchAnywhere)
    if (const engine::Node* node = world.FindPath(path); node && node->ActiveInHierarchy()) return true;
  return false;
}

struct DirectionAction {
  PadAction action;
  FocusDirection direction;
};
constexpr DirectionAction kDirections[] = {{PadAction::FocusUp, FocusDirection::Up},
                                           {PadAction::FocusDown, FocusDirection::Down},
                                           {PadAction::FocusLeft, FocusDirection::Left},
                                           {PadAction::FocusRight, FocusDirection::Right}};

// The corner pictures: their names in the template and which way each one's elbow points
// (-1 left or up, +1 right or down).
struct Corner {
  const char* name;
  float x, y;
};
constexpr Corner kCorners[] = {{"TopLeft", -1, -1}, {"TopRight", 1, -1}, {"BottomLeft", -1, 1}, {"BottomRight", 1, 1}};
// Where a corner picture's elbow sits from its middle, in canvas units (the picture is 64 wide).
constexpr float kElbowFromMiddle = 20.0f;
// How far the brackets stand off the button, breathing between the two, in canvas units.
constexpr float kGapMin = 6.0f, kGapMax = 14.0f;
constexpr double kBreathSeconds = 0.9;

}  // namespace

PadNavigator& PadNavigator::Of(engine::World& world) { return world.Global<PadNavigator>(); }

engine::Node* PadNavigator::FocusRef::Node() const {
  if (engine::Button* b = button.Get()) return &b->GetNode();
  if (engine::Scrollbar* s = bar.Get()) return &s->GetNode();
  return nullptr;
}

engine::Node* PadNavigator::Focused() const { return shown_ ? focus_.Node() : nullptr; }

std::optional<std::size_t> PadNavigator::Resolve(const std::vector<engine::RectF>& rects,
                                                 const std::vector<FocusRef>& refs, engine::Vec2 middle) {
  const auto indexOf = [&refs](const FocusRef& f) -> std::optional<std::size_t> {
    const engine::Node* node = f.Node();
    if (node == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < refs.size(); ++i)
      if (refs[i].Node() == node) return i;
    return std::nullopt;
  };
  if (const auto here = indexOf(focus_)) return here;
  // Covered or gone: remember it (a panel over it may close again), then go back to the most
  // recent earlier focus a tap can reach, dropping everything after it.
  if (focus_.Node() != nullptr) {
    earlier_.push_back(focus_);
    if (earlier_.size() > kRemembered) earlier_.erase(earlier_.begin());
  }
  for (std::size_t k = earlier_.size(); k-- > 0;) {
    if (const auto back = indexOf(earlier_[k])) {
      focus_ = earlier_[k];
      earlier_.resize(k);
      return back;
    }
  }
  for (const FirstFocus& first : kFirstFocus)
    for (std::size_t i = 0; i < refs.size(); ++i)
      if (IsFirstFocus(first, *refs[i].Node())) {
        focus_ = refs[i];
        return i;
      }
  const auto nearest = NearestFocus(rects, middle);
  focus_ = nearest ? refs[*nearest] : FocusRef{};
  return nearest;
}

std::optional<FocusDirection> PadNavigator::DirectionAsked(engine::World& world) {
  const engine::Input& input = *world.GetServices().input;
  const double now = world.GetClock().UnscaledTime();
  for (const DirectionAction& d : kDirections)
    if (PadAsks(input, d.action)) {
      repeating_ = d.direction;
      nextRepeat_ = now + kRepeatDelay;
      return d.direction;
    }
  if (!repeating_) return std::nullopt;
  for (const DirectionAction& d : kDirections) {
    if (d.direction != *repeating_) continue;
    if (!PadHolds(input, d.action)) {
      repeating_.reset();
      return std::nullopt;
    }
  }
  if (now < nextRepeat_) return std::nullopt;
  nextRepeat_ = now + kRepeatEvery;
  return repeating_;
}

bool PadNavigator::StepSlider(engine::Scrollbar& bar, FocusDirection direction) {
  // The direction that raises the value and the one that lowers it, by the bar's direction.
  struct Ends {
    FocusDirection more, less;
  };
  using F = FocusDirection;
  static constexpr Ends kEnds[] = {{F::Right, F::Left}, {F::Left, F::Right}, {F::Up, F::Down}, {F::Down, F::Up}};
  const Ends ends = kEnds[static_cast<std::size_t>(bar.GetDirection())];
  const float sign = direction == ends.more ? 1.0f : direction == ends.less ? -1.0f : 0.0f;
  if (sign == 0.0f) return false;
  bar.SetValue(bar.Value() + sign * kSliderStep);
  return true;
}

void PadNavigator::Hide() {
  if (engine::Node* node = highlight_.Get()) node->SetActive(false);
}

void PadNavigator::Place(engine::World& world, const engine::RectF& rect) {
  engine::Node* root = highlight_.Get();
  if (root == nullptr) {
    engine::Resources* resources = world.GetServices().resources;
    const nlohmann::json* layout = resources ? resources->LoadJson(kTemplatePath) : nullptr;
    if (layout == nullptr) return;
    root = &world.Instantiate(*layout, nullptr, kTemplatePath);
    root->name = kObjectName;
    highlight_ = root->Ref();
  }
  root->SetActive(true);
  engine::Canvas* canvas = root->GetComponent<engine::Canvas>();
  if (canvas == nullptr) return;
  canvas->Place();
  const engine::Camera* camera = canvas->GetCamera();
  if (camera == nullptr) return;
  const engine::ScreenMapping mapping = camera->Mapping();
  const float unit = canvas->ScaleFactor();
  const double phase = std::sin(world.GetClock().UnscaledTime() * 2.0 * std::numbers::pi / kBreathSeconds);
  const float gap = (kGapMin + (kGapMax - kGapMin) * static_cast<float>(0.5 + 0.5 * phase)) * unit;
  const float inset = kElbowFromMiddle * unit;
  for (const Corner& c : kCorners) {
    engine::Node* corner = root->FindChild(c.name);
    if (corner == nullptr) continue;
    const float ex = c.x < 0 ? rect.x - gap : rect.x + rect.w + gap;
    const float ey = c.y < 0 ? rect.y - gap : rect.y + rect.h + gap;
    corner->SetWorldPosition(mapping.ToWorld({ex - c.x * inset, ey - c.y * inset}));
  }
}

void PadNavigator::Update(engine::World& world) {
  const engine::Input* input = world.GetServices().input;
  engine::Drawing* drawing = world.GetServices().drawing;
  if (input == nullptr || drawing == nullptr) return;
  if (input->PointerWentDown()) {
    shown_ = false;
    repeating_.reset();
  }
  const bool wasShown = shown_;
  if (input->Pad().AnyWentDown()) shown_ = true;
  // Nothing is pressed while a scene change is under way (as with the back key).
  if (!shown_ || PlayStateOf(world)->_fadeAction) {
    Hide();
    return;
  }

  const std::vector<engine::Drawing::TapTarget> targets = drawing->TapTargets();
  std::vector<engine::RectF> rects;
  std::vector<FocusRef> refs;
  rects.reserve(targets.size());
  refs.reserve(targets.size());
  for (const auto& t : targets) {
    rects.push_back(t.screen);
    refs.push_back(FocusRef{RefTo(t.button), RefTo(t.scrollbar)});
  }
  const engine::PixelSize screen = drawing->ScreenSize();
  // A fresh focus starts nearest the lower middle, where a screen's main button sits (START,
  // OK, the first stage).
  const auto at =
      Resolve(rects, refs, {0.5f * static_cast<float>(screen.width), 0.75f * static_cast<float>(screen.height)});
  const auto direction = DirectionAsked(world);
  if (!at) {  // nothing to press now (a fade over everything); it comes back with the buttons
    Hide();
    return;
  }
  std::size_t current = *at;
  // Shown now or on the last frame: the overlay may have closed on this very press, earlier in
  // the frame.
  const bool touchAnywhereNow = TouchAnywhereShown(world);
  const bool touchAnywhere = touchAnywhereNow || touchAnywhereShown_;
  touchAnywhereShown_ = touchAnywhereNow;
  // The first press only shows where the focus is.
  if (wasShown) {
    engine::Scrollbar* bar = refs[current].bar.Get();
    if (direction && !(bar != nullptr && StepSlider(*bar, *direction)))
      if (const auto next = NextFocus(rects, current, *direction)) {
        current = *next;
        focus_ = refs[current];
      }
    if (PadAsks(*input, PadAction::Confirm) && !touchAnywhere)
      if (engine::Button* button = refs[current].button.Get()) (void)button->Click();
  }
  Place(world, rects[current]);
}

}  // namespace game
