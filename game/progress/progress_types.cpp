/*
 * Fills the type registry with the stage map's components, so that scene data can create them by
 * name, set their fields and call their methods from buttons. The caller enters once through
 * RegisterProgressTypes, which unrolls the stage catalogue into one registered type per row and
 * ends by handing the same registry to the records menu's own registration. The quoted names are
 * what scene data refers to, so renaming a C++ method must leave them unchanged.
 */
#include "game/progress/progress_types.h"

#include <string>
#include <utility>

#include "engine/scene/type_registry.h"
#include "game/progress/player_script.h"
#include "game/progress/records_menu.h"
#include "game/progress/score_mode.h"
#include "game/progress/stage_entry.h"
#include "game/progress/stage_h1.h"
#include "game/progress/stage_hidden.h"

namespace game {

namespace {

template <std::size_t Row>
void RegisterEntry(engine::TypeRegistry& registry) {
  using Entry = StageEntry<Row>;
  // Every row is its own C++ type from one template, so the name has to come from the catalogue
  // row to tell them apart.
  registry.Register<Entry>(std::string(Entry::GetRow().name))
      .Field("_clear", static_cast<bool Entry::*>(&Entry::_clear))
      .Operation("MenuOpen", &Entry::MenuOpen)
      .Operation("MenuClose", &Entry::MenuClose)
      .Operation("StageStart", &Entry::StageStart);
}

// The fold over the comma operator registers rows in ascending order: with 27 rows,
// RegisterEntry<0> through RegisterEntry<26>.
template <std::size_t... Rows>
void RegisterEntries(engine::TypeRegistry& registry, std::index_sequence<Rows...>) {
  (RegisterEntry<Rows>(registry), ...);
}

}  // namespace

void RegisterProgressTypes(engine::TypeRegistry& registry) {
  // PlayerTruckInit is overloaded, so the cast picks the int version, which forwards to the enum
  // one.
  registry.Register<PlayerScript>()
      .Operation("ResetStage", &PlayerScript::ResetStage)
      .Operation("UICanvasFind", &PlayerScript::UICanvasFind)
      .Operation("BonusMoneyCalculation", &PlayerScript::BonusMoneyCalculation)
      .Operation("TutorialUpdateSave", &PlayerScript::TutorialUpdateSave)
      .Operation("StageMoneyCalculation", &PlayerScript::StageMoneyCalculation)
      .Operation("StageClearMoneyCalculation", &PlayerScript::StageClearMoneyCalculation)
      .Operation("StageNotClearMoney", &PlayerScript::StageNotClearMoney)
      .Operation("PlayerTruckInit", static_cast<void (PlayerScript::*)(int)>(&PlayerScript::PlayerTruckInit));

  RegisterEntries(registry, std::make_index_sequence<kStage1Count + kStage2Count>{});

  registry.Register<StageHidden>()
      .Field("_clear", static_cast<bool StageHidden::*>(&StageHidden::_clear))
      .Operation("MenuOpen", &StageHidden::MenuOpen)
      .Operation("MenuClose", &StageHidden::MenuClose)
      .Operation("StageStart", &StageHidden::StageStart);
  registry.Register<ScoreMode>()
      .Field("_clear", static_cast<bool ScoreMode::*>(&ScoreMode::_clear))
      // The best-score label: a path from a scene root ("StageCanvas/ScoreMode/BestScore") or a name.
      .Field("_bestScoreT", &ScoreMode::_bestScoreTPath)
      .Operation("MenuOpen", &ScoreMode::MenuOpen)
      .Operation("MenuClose", &ScoreMode::MenuClose)
      .Operation("StageStart", &ScoreMode::StageStart);
  registry.Register<StageH1>();
  // The panels built in records_menu.cpp name RecordsPanel and its Close operation, which this
  // call registers.
  RegisterRecordsTypes(registry);
}

}  // namespace game
