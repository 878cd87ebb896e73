/*
 * Holds the stage table of the two normal collections and answers which stage is open and which
 * comes next. The table is built once, on first use, and is shared read-only after that. Lookups
 * scan it by collection and stage number, while the unlock questions combine a row's condition
 * with a clear list the caller passes in. Nothing here stores progress, so the answers change only
 * with that list.
 */
#include "game/progress/stage_catalogue.h"

namespace game {

namespace {

using DataCollection::EGimmick;
using DataCollection::EIngredientNumber;
using DataCollection::EStageCollection;

constexpr auto S1 = EStageCollection::STAGE_1;
constexpr auto S2 = EStageCollection::STAGE_2;
constexpr auto LETTUCE = EIngredientNumber::LETTUCE;
constexpr auto PATTY = EIngredientNumber::PATTY;
constexpr auto BBQ = EIngredientNumber::BBQ_SAUCE;
constexpr auto CHEESE = EIngredientNumber::CHEESE;
constexpr auto EGG = EIngredientNumber::EGG;
constexpr auto BACON = EIngredientNumber::BACON;
constexpr auto ONION = EIngredientNumber::ONION;
constexpr auto TOMATO = EIngredientNumber::TOMATO;
constexpr std::optional<EGimmick> kNone = std::nullopt;
// Empty means no condition at all, unlike 0, which waits for the collection's first stage to be
// cleared.
constexpr std::optional<int> kAlways = std::nullopt;

// Fields are filled by position, so a row must follow StageRow's member order. Row order matters
// too: StageEntry picks its row by index, so StageEntry<15> has to find StageN2_1 right after the
// fifteen rows of the first collection. A row inserted in the middle shifts every entry behind it.
std::vector<StageRow> BuildCatalogue() {
  // name, collection, number, guests, reputation, toppings min-max, ingredients, fever,
  // gimmick guests (on, most), gimmick number, gimmick kind, evaluation min-max, tutorial,
  // advertisement, opens when this clear-list entry is 1. One stage a row reads better than
  // bin-packed fields, so the formatter leaves the table alone.
  // clang-format off
  return {
      {"StageN1", S1, 0, 3, 1, 6, 8, {LETTUCE, PATTY}, false, false, 0, 0, kNone, 6, 9, true, false, kAlways},
      {"StageN2", S1, 1, 4, 2, 7, 9, {LETTUCE, PATTY, BBQ}, false, false, 0, 0, kNone, 6, 12, false, false, 0},
      {"StageN3", S1, 2, 5, 3, 8, 10, {LETTUCE, PATTY, BBQ}, true, false, 0, 0, kNone, 15, 20, false, false, 1},
      {"StageN4", S1, 3, 5, 3, 9, 11, {LETTUCE, PATTY, BBQ, BACON}, true, false, 0, 0, kNone, 15, 20, false, true, 2},
      {"StageN5", S1, 4, 5, 3, 10, 12, {LETTUCE, BACON, BBQ, EGG}, true, false, 0, 0, kNone, 15, 20, false, true, 3},
      {"StageN6", S1, 5, 5, 3, 11, 13, {LETTUCE, PATTY, BBQ, TOMATO, CHEESE}, true, false, 0, 0, kNone, 15, 20, false,
       true, 4},
      {"StageN7", S1, 6, 5, 3, 12, 14, {LETTUCE, PATTY, BBQ, CHEESE, EGG}, true, false, 0, 0, kNone, 15, 20, false, true,
       5},
      {"StageN8", S1, 7, 5, 3, 13, 15, {BACON, LETTUCE, BBQ, PATTY, TOMATO, EGG}, true, false, 0, 0, kNone, 15, 20,
       false, true, 6},
      {"StageN9", S1, 8, 5, 3, 14, 16, {BACON, LETTUCE, BBQ, PATTY, TOMATO, EGG}, true, false, 0, 0, kNone, 15, 20,
       false, true, 7},
      {"StageN10", S1, 9, 5, 3, 15, 17, {PATTY, BBQ, LETTUCE, BACON, TOMATO, EGG}, true, false, 0, 0, kNone, 15, 20,
       false, true, 8},
      {"StageN11", S1, 10, 5, 3, 16, 18, {LETTUCE, PATTY, BBQ, TOMATO, CHEESE, EGG}, true, true, 2, 1, EGimmick::LID, 15,
       20, false, true, 9},
      {"StageN12", S1, 11, 5, 3, 17, 19, {LETTUCE, PATTY, BBQ}, true, true, 1, 1, EGimmick::SELECTTEXT, 15, 20, false,
       true, 10},
      // Opens together with the twelfth stage, not after it.
      {"StageN13", S1, 12, 5, 3, 18, 20, {LETTUCE, BACON, BBQ, EGG}, true, true, 2, 1, EGimmick::SELECTTEXT, 15, 20,
       false, true, 10},
      {"StageN14", S1, 13, 5, 3, 19, 20, {LETTUCE, PATTY, BBQ, TOMATO, BACON}, true, true, 2, 1, EGimmick::SELECTTEXT,
       15, 20, false, true, 12},
      {"StageN15", S1, 14, 5, 3, 20, 20, {LETTUCE, BACON, BBQ, EGG, PATTY, TOMATO}, true, true, 2, 1,
       EGimmick::SELECTTEXT, 15, 20, false, true, 13},

      {"StageN2_1", S2, 0, 5, 1, 6, 8, {LETTUCE, PATTY}, false, true, 1, 1, EGimmick::POSRESET, 6, 9, false, true,
       kAlways},
      {"StageN2_2", S2, 1, 5, 2, 7, 9, {LETTUCE, PATTY, BBQ}, false, true, 2, 1, EGimmick::POSRESET, 6, 12, false, true,
       0},
      {"StageN2_3", S2, 2, 5, 3, 8, 10, {LETTUCE, PATTY, BBQ}, true, true, 2, 1, EGimmick::POSRESET, 15, 20, false, true,
       1},
      {"StageN2_4", S2, 3, 5, 3, 9, 11, {LETTUCE, PATTY, BBQ, BACON}, true, true, 2, 1, EGimmick::LID, 15, 20, false,
       true, 2},
      {"StageN2_5", S2, 4, 5, 3, 10, 12, {LETTUCE, BACON, BBQ, PATTY}, true, true, 2, 1, EGimmick::LID, 15, 20, false,
       true, 3},
      {"StageN2_6", S2, 5, 5, 3, 11, 13, {LETTUCE, BACON, BBQ, EGG, PATTY}, true, true, 2, 1, EGimmick::LID, 15, 20,
       false, true, 4},
      {"StageN2_7", S2, 6, 5, 3, 12, 14, {LETTUCE, PATTY, BBQ, ONION, TOMATO}, true, true, 2, 1, EGimmick::LID, 15, 20,
       false, true, 5},
      {"StageN2_8", S2, 7, 5, 3, 13, 15, {LETTUCE, PATTY, BBQ, EGG, BACON, TOMATO}, true, true, 1, 1,
       EGimmick::SELECTTEXT, 15, 20, false, true, 6},
      {"StageN2_9", S2, 8, 5, 3, 14, 16, {PATTY, LETTUCE, BBQ, EGG, ONION, TOMATO}, true, true, 2, 1,
       EGimmick::SELECTTEXT, 15, 20, false, true, 7},
      {"StageN2_10", S2, 9, 5, 3, 15, 17, {LETTUCE, PATTY, BBQ, EGG, BACON, TOMATO}, true, true, 2, 1,
       EGimmick::SELECTTEXT, 15, 20, false, true, 8},
      {"StageN2_11", S2, 10, 5, 3, 16, 18, {LETTUCE, TOMATO, BBQ, EGG, BACON}, true, true, 2, 1,
       EGimmick::POSRESET_LID_SELECT, 15, 20, false, true, 9},
      {"StageN2_12", S2, 11, 5, 3, 17, 19, {LETTUCE, PATTY, BBQ, EGG, BACON, TOMATO}, true, true, 3, 1,
       EGimmick::POSRESET_LID_SELECT, 15, 20, false, true, 10},
  };
  // clang-format on
}

}  // namespace

const std::vector<StageRow>& StageCatalogue() {
  // A local static is built by the first call, so callers need no set-up order, and pointers to
  // its rows stay valid because the vector never changes.
  static const std::vector<StageRow> rows = BuildCatalogue();
  return rows;
}

// Stage numbers restart at 0 in each collection, so both keys are needed: STAGE_2 with 0 gives
// StageN2_1, the sixteenth row.
const StageRow* FindStageRow(DataCollection::EStageCollection collection, int stageNumber) {
  for (const StageRow& row : StageCatalogue())
    if (row.collection == collection && row.stageNumber == stageNumber) return &row;
  return nullptr;
}

// The counts are constants, not taken from the table. Adding a stage means raising its constant as
// well, or NextStageToPlay stops before the new row.
int StageCountOf(DataCollection::EStageCollection collection) {
  switch (collection) {
    case EStageCollection::STAGE_1:
      return static_cast<int>(kStage1Count);
    case EStageCollection::STAGE_2:
      return static_cast<int>(kStage2Count);
    default:
      return 0;
  }
}

namespace {
// Exactly 1 counts as cleared. A null list, a negative index or one past the end of a short list
// reads as not cleared.
bool ClearedIn(const std::vector<int>* clear, int i) {
  return clear && i >= 0 && i < static_cast<int>(clear->size()) && (*clear)[static_cast<std::size_t>(i)] == 1;
}
}  // namespace

bool StageOpens(const StageRow& row, const std::vector<int>* clear) {
  // The empty condition is tested first, so the optional is dereferenced only when it holds an
  // index.
  return !row.opensWhenCleared || ClearedIn(clear, *row.opensWhenCleared);
}

// With entries 0 to 10 at 1 and the rest 0, stages 11 and 12 are both open and the lower, 11, is
// returned. If 12 is cleared before 11, the answer is still 11. A null list gives 0, since the
// first stage has no condition.
int NextStageToPlay(DataCollection::EStageCollection collection, const std::vector<int>* clear) {
  const int stages = StageCountOf(collection);
  for (int i = 0; i < stages; ++i)
    if (const StageRow* row = FindStageRow(collection, i); row && StageOpens(*row, clear) && !ClearedIn(clear, i))
      return i;
  // Each row's condition names a lower stage number, so the lowest uncleared stage is open and
  // this is reached once all are cleared. A collection without stages returns 0 here, so compare
  // the result with StageCountOf before using it as a stage number.
  return stages;
}

}  // namespace game
