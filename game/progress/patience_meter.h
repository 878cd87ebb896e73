#pragma once
// The patience meter beside the guest's number (on "UI Canvas/GuestTime/PatienceMeter", its
// child "Fill" the bar): drains with the time the number shows, from green through yellow to
// red, and shakes while it shows its last seconds. During a fever it shows the fever time in
// the fever colour. It only shows: the guest writes it together with its number.
#include <cstdint>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/render/color.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace game {

class PatienceMeter : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "PatienceMeter";
  static constexpr float kShakeSeconds = 3.0f;
  static constexpr engine::Color kFull{0x5D, 0xBB, 0x63, 255};
  static constexpr engine::Color kHalf{0xFF, 0xD2, 0x3F, 255};
  static constexpr engine::Color kEmpty{0xE9, 0x4F, 0x37, 255};
  static constexpr engine::Color kFever{0xFF, 0xB8, 0x4C, 255};

  // The bar's colour at `fraction` of the patience left: green, yellow at half, red at none.
  [[nodiscard]] static engine::Color ColorAt(float fraction);

  void OnCreate() override;
  void OnLateFrame() override;

  // `seconds` left of `full` (a fever's time when `fever`).
  void Show(float seconds, float full, bool fever);

 private:
  engine::NodeRef _fill;
  engine::Vec2 _rest{};
  bool _restKnown = false;
  std::int64_t _shakeFrame = -1;  // the frame of the last shaking Show
};

}  // namespace game
