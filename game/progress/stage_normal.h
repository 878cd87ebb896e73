#pragma once
// A stage entry of the two normal collections: opens its panel, closes it, starts the stage.
// Which stage it is comes from its catalogue row (stage_catalogue.h) through StageEntry.
#include <vector>

#include "engine/scene/node_ref.h"
#include "game/progress/stage_map.h"

namespace game {

struct StageRow;

class StageNormal : public StageMap {
 public:
  int _guestNumber = 0;
  std::vector<engine::ComponentRef<engine::Button>> _button;  // open, close

  // First opening: base defaults (no tutorial, advertisement, evaluation 15-20), then Init.
  void MenuOpen() override;
  void MenuClose() override;
  // The panel's open button: fade into the game scene with this stage's parameters.
  void StageStart();

 protected:
  // Init of a catalogue entry: every parameter of `row` and the panel binding.
  void InitFromRow(const StageRow& row);
  // The entry's unlock check against the player's clear list of its collection.
  [[nodiscard]] bool Unlocked(const StageRow& row);
  // The tap on a locked entry: wobble, the "no" sound, "Clear stage N first" on the map.
  void LockedAnswer(const StageRow& row);
  // The panel's stars: the best this stage has earned so far.
  void ShowBestStars();
};

}  // namespace game
