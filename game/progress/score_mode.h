#pragma once
// The endless score mode: a two-minute run of up to 200 guests with one of five ingredient
// sets, random gimmicks, and a best score kept under "BESTSCORE".
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node_ref.h"
#include "game/core/data_collection.h"
#include "game/progress/stage_hidden.h"

namespace game {

class ScoreMode : public StageHidden {
 public:
  static constexpr std::string_view kTypeName = "ScoreMode";
  static constexpr int kGuests = 200;
  // The ingredient sets, one drawn per map visit.
  static const std::array<std::array<DataCollection::EIngredientNumber, 6>, 5>& IngredientSets();

  engine::ComponentRef<engine::Text> _bestScoreT;
  // Where the scene puts the best-score label: a path from a scene root, or an object name.
  std::string _bestScoreTPath;

  void OnFirstFrame() override;
  void MenuOpen() override;
  void Init() override;
};

}  // namespace game
