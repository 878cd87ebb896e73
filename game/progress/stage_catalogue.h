#pragma once
// The game's level design: one row per stage of the two normal collections (15 and 12 stages).
// The rows are data; StageNormal turns a row into a stage entry's parameters and panel.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "game/core/data_collection.h"

namespace game {

struct StageRow {
  std::string_view name;  // the entry's component type ("StageN1", "StageN2_12")
  DataCollection::EStageCollection collection;
  int stageNumber;  // 0-based position in its collection's list and panel list
  int guests;
  int reautationMinNumber;
  int toppingMin;
  int toppingMax;
  std::vector<DataCollection::EIngredientNumber> ingredients;  // button order
  bool fever;
  bool gimmickGuests;
  int gimmickGuestNumber;
  int gimmickNumber;                                // also the gimmick skill count
  std::optional<DataCollection::EGimmick> gimmick;  // only where gimmick guests come
  int minStageEvaluation;
  int maxStageEvaluation;
  bool tutorial;
  bool advertisement;
  // Index in the collection's clear list that must hold 1; none: always opens.
  std::optional<int> opensWhenCleared;
};

inline constexpr std::size_t kStage1Count = 15;
inline constexpr std::size_t kStage2Count = 12;

// Every row, first collection then second, in stage-number order. Built once, never changed.
[[nodiscard]] const std::vector<StageRow>& StageCatalogue();
// The row of a collection's stage; nullptr when there is none.
[[nodiscard]] const StageRow* FindStageRow(DataCollection::EStageCollection collection, int stageNumber);
// The number of stages of a collection (0 for the score mode).
[[nodiscard]] int StageCountOf(DataCollection::EStageCollection collection);

// The unlock rule, the one every part of the game asks: whether `row` can be started with its
// collection's clear list `clear` (1 = cleared; a missing list or entry counts as not cleared).
[[nodiscard]] bool StageOpens(const StageRow& row, const std::vector<int>* clear);
// The stage the map's pin marks in a collection: its lowest-numbered stage that is open and not
// cleared yet, or the collection's stage count once every open stage is cleared. Clears need
// not form a prefix (the thirteenth stage opens together with the twelfth).
[[nodiscard]] int NextStageToPlay(DataCollection::EStageCollection collection, const std::vector<int>* clear);

}  // namespace game
