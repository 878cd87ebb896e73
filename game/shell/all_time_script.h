#pragma once
// The stage clock (on "UI Canvas/AllTime"): counts the stage's time down while the stage is
// running (not during the ready cue, the tutorial, a first-time hint or after the end), shows it as
// "minutes : seconds" without leading zeros in its child "Text", and ends the stage on the
// first frame after the time has gone below 0. The stage manager reads what is left (AllTime).
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Text;
}

namespace game {

class AllTimeScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "AllTimeScript";

  float _allTime = 0.0f;  // seconds left
  engine::ComponentRef<engine::Text> _textTime;

  [[nodiscard]] float AllTime() const { return _allTime; }
  void AllTime(float seconds) { _allTime = seconds; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

  // Whole parts of (t / 60) mod 60, t mod 60, (t / 3600) mod 24, (t / 86400) mod 365.
  [[nodiscard]] static int GetMinute(float time);
  [[nodiscard]] static int GetSecond(float time);
  // The fraction of a second as ".00" text (0.5 -> ".50").
  [[nodiscard]] static std::string GetMiliSecond(float time);
  // "1:05" for 65 seconds (game/core/clock_text.h).
  [[nodiscard]] static std::string ClockText(float time);

 private:
  void ShowTime();
};

}  // namespace game
