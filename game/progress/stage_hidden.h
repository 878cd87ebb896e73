#pragma once
// The second branch of stage entries: panels that are not in the catalogue (the score mode).
// Opens without an unlock check, with the advertisement left to a draw.
#include <string_view>
#include <vector>

#include "engine/scene/node_ref.h"
#include "game/progress/stage_map.h"

namespace game {

class StageHidden : public StageMap {
 public:
  static constexpr std::string_view kTypeName = "StageHidden";
  int _guestNumber = 0;
  std::vector<engine::ComponentRef<engine::Button>> _button;  // open, close

  void Init() override {}
  void MenuOpen() override;
  void MenuClose() override;
  // The open button; a "ScoreMode" object gets its parameters here if its panel never opened.
  void StageStart();
};

}  // namespace game
