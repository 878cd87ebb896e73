#pragma once
// The daily stage's line under its result, with a COPY button that puts it on the clipboard.
// Made by code when the daily stage settles; it belongs to the game scene and leaves with it.
// Cost: one small tree per daily result, nothing per frame.
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class World;
}

namespace game {

class DailyShare : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "DailyShare";
  static constexpr const char* kObjectName = "DailyShare";

  static void Show(engine::World& world, const std::string& line);
  void Copy();  // the COPY button

  std::string _line;
};

}  // namespace game
