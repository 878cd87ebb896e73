#pragma once
// The stage manager: holds the stage state (game/core/stage_state.h: the stage being played, its
// counters and its outcome) and does the stage flow's work on it. When the result screen opens
// StageUnlock rates the stage, records it and saves the settlement in one batch; back on the
// stage map the physics step applies the outcome to the map. One per run (Singleton).
#include <array>
#include <string_view>
#include <vector>

#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "game/core/data_collection.h"
#include "game/core/singleton.h"
#include "game/core/stage_state.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class PlayerScript;

class StageManager : public Singleton<StageManager>, public StageState {
 public:
  static constexpr std::string_view kTypeName = "StageManager";

  // --- lifecycle -------------------------------------------------------------------------
  void OnCreate() override;     // creation defaults
  void OnFixedStep() override;  // applies a pending outcome to the stage map

  // --- operations ------------------------------------------------------------------------
  // Settles the ended stage (once, when the result screen opens). Every settings write of one
  // settlement lands in a single batch, and a settled stage writes the whole progress with it.
  void StageUnlock();
  // Rates a cleared normal stage of collection currentClearStage (1 or 2) at nowStage. False
  // when nowStage is outside the lists (nothing rated).
  bool Clear(int currentClearStage, std::vector<int>& playerStageClearN, std::vector<int>& playerStarCount,
             int nowStage);
  void StageStarCountBackendServerSave(int severalStages, const std::vector<int>& playerStageMapClearNormalStarCount);
  void StageClearBackendServerSave(int severalStages, const std::vector<int>& playerStageMapClearNormal);
  // "PLAYERMONEY" and "STARALLCOUNT" from the player.
  void PlayerMoneyBackendServerSave();
  void FindStageMapObj();
  // Reveals `number` stars (children 0.. of obj), one every 0.5 s.
  engine::Sequence StartShowStar(engine::NodeRef obj, int number);

  // Time left on the stage clock ("UI Canvas/AllTime"); 0 when there is none.
  [[nodiscard]] float RemainingStageTime() const;

 private:
  friend void RegisterFlowTypes(engine::TypeRegistry& registry);

  PlayerScript* Player();
  void ShowFailure();
  // The settlement of a cleared daily stage: rates it like its catalogue stage and pays the
  // wallet, but leaves that stage's own clears and stars alone. Returns true (a settled stage).
  bool SettleDailyClear();
  // Retry or Next, once the map is back and its fade-in has ended.
  void RunResultFollowUp();
  void RefreshMapHeader(PlayerScript& player);

  engine::ComponentRef<PlayerScript> _player;
  // The map's stage list of each collection ("StageCanvas/.../StageMap_<n>/Normal").
  std::array<engine::NodeRef, kStageCollectionCount> _stageLists;
  // The result panel's object ("Option Canvas"); its component joins with the result screen.
  engine::NodeRef _result;
};

}  // namespace game
