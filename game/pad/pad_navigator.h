#pragma once
// The gamepad's focus: a highlight (four gold corner brackets, pulsing gently) on one of the
// buttons a tap could reach now (Drawing::TapTargets: not clipped away, not under a dim cover or
// another panel), moved by the d-pad or left stick to the neighbour that way (focus_direction.h)
// and pressed with A, so every screen works without a pointer (the tutorial's pages, which take a
// touch anywhere, take A themselves). A focused slider (the volume)
// takes left and right (or up and down, standing) as steps of a tenth.
//
// It shows from the first pad press (that press only shows it) and hides when the pointer goes
// down. When the focused button goes away or is covered (a panel opened over it), the focus goes
// back to the last button focused before that is reachable again (so closing a panel returns to
// the stage that opened it), else to a question's "No" or the map's stage with the pin, else to
// the button nearest the lower middle of the screen. It hides while a scene change is under way. Held, a
// direction repeats after a short wait. It lives for the whole run (World::Global); the picture
// is made from "Prefabs/UI/PadFocus" in each scene that needs it.
// Cost: nothing while hidden; shown, one TapTargets per frame.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/render/screen_geometry.h"
#include "engine/scene/node_ref.h"
#include "game/pad/focus_direction.h"

namespace engine {
class Button;
class Drawing;
class Node;
class Scrollbar;
class World;
}  // namespace engine

namespace game {

class PadNavigator {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/PadFocus";
  static constexpr const char* kObjectName = "PadFocus";
  static constexpr double kRepeatDelay = 0.4, kRepeatEvery = 0.13;
  static constexpr float kSliderStep = 0.1f;

  [[nodiscard]] static PadNavigator& Of(engine::World& world);

  // Once a frame, after the frame's input came in.
  void Update(engine::World& world);

  // The focused button's or slider's node while the focus shows, else nullptr.
  [[nodiscard]] engine::Node* Focused() const;
  [[nodiscard]] bool Shown() const { return shown_; }

 private:
  struct FocusRef {
    engine::ComponentRef<engine::Button> button;
    engine::ComponentRef<engine::Scrollbar> bar;
    [[nodiscard]] engine::Node* Node() const;
  };
  // Index of the live focus (or of the best replacement) among `targets`.
  [[nodiscard]] std::optional<std::size_t> Resolve(const std::vector<engine::RectF>& rects,
                                                   const std::vector<FocusRef>& refs, engine::Vec2 middle);
  [[nodiscard]] std::optional<FocusDirection> DirectionAsked(engine::World& world);
  // Steps a slider that way; false when the slider does not run along that direction.
  [[nodiscard]] static bool StepSlider(engine::Scrollbar& bar, FocusDirection direction);
  void Place(engine::World& world, const engine::RectF& rect);
  void Hide();

  bool shown_ = false;
  FocusRef focus_;
  std::vector<FocusRef> earlier_;  // most recent last
  std::optional<FocusDirection> repeating_;
  double nextRepeat_ = 0.0;
  engine::NodeRef highlight_;
  bool touchAnywhereShown_ = false;  // on the last update
};

}  // namespace game
