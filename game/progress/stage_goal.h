#pragma once
// The stage's goal in the header (on "UI Canvas/Goal"): a heart with the happy guests so far
// against the stage's minimum, "2 / 3", turning green once the minimum is reached and hopping
// at every new happy guest. In the score mode it shows the best score instead ("Crown" and
// "BEST 4200"); the score itself is the stage money beside it.
#include <string>
#include <string_view>

#include "engine/render/color.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace game {

class StageGoal : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "StageGoal";
  static constexpr engine::Color kReached{0x5D, 0xBB, 0x63, 255};
  static constexpr engine::Color kHeart{0xE9, 0x4F, 0x37, 255};
  static constexpr engine::Color kInk{0x3B, 0x23, 0x14, 255};

  // "2 / 3".
  [[nodiscard]] static std::string GoalText(int happy, int minimum);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void ShowGoal(int happy, int minimum);

  engine::NodeRef _heart;
  engine::NodeRef _crown;
  engine::NodeRef _text;
  int _shownHappy = -1;
  int _shownMinimum = -1;
  bool _scoreMode = false;
  float _hop = 0.0f;  // seconds left of the hop at a new happy guest
};

}  // namespace game
