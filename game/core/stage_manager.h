#pragma once
// The stage manager: the parameters of the stage being played (copied in by the stage entry
// panel), the counters the game scene advances, and the outcome. When the result screen opens
// StageUnlock rates the stage, records it and saves the settlement in one batch; back on the
// stage map the physics step applies the outcome to the map. One per run (Singleton).
#include <string_view>
#include <vector>

#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "game/core/data_collection.h"
#include "game/core/singleton.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class PlayerScript;

class StageManager : public Singleton<StageManager> {
 public:
  static constexpr std::string_view kTypeName = "StageManager";

  int _nowStage = 0;
  int _nowStage_2 = 0;
  int _nowGuest = 0;
  int _maxGuest = 0;
  engine::NodeRef _optionObj;
  int _normalStage_0Count = 0;
  int _hiddenStage_0Count = 0;
  int _normalStage_1Count = 0;
  int _hiddenStage_1Count = 0;
  float _minTime = 0.0f;
  float _maxTime = 0.0f;
  float _gameAllTimeStage = 0.0f;
  int _reautationMinNumber = 0;
  int _nowReautation = 0;
  std::vector<DataCollection::EIngredientNumber> _ingredientList;
  int _toppingMin = 0;
  int _toppingMax = 0;
  int _stageStarCount = 0;
  float _minStageTime = 0.0f;
  float _maxStageTime = 0.0f;
  bool _stageClear = false;
  bool _notStageClear = false;
  bool _feverStageM = false;
  DataCollection::EGimmick _gimmickList = DataCollection::EGimmick::POSRESET;
  DataCollection::ETutorialStage _tutorialList = DataCollection::ETutorialStage::ONESTAGE;
  // What the last settlement showed: the stars rated (0 for a failure or the score mode) and
  // whether it beat the best so far (more stars than before, or a higher best score).
  int _resultStars = 0;
  bool _newBest = false;
  // What the result panel's button asked for once the map is back: nothing more (OK), the same
  // stage again (Retry) or the next stage's panel (Next).
  enum class EResultFollowUp { NONE, RETRY, NEXT };
  EResultFollowUp _resultFollowUp = EResultFollowUp::NONE;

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

  // --- properties ------------------------------------------------------------------------
  [[nodiscard]] int GSMinStageEvaluation() const { return _minStageEvaluation; }
  void GSMinStageEvaluation(int v) { _minStageEvaluation = v; }
  [[nodiscard]] int GSMaxStageEvaluation() const { return _maxStageEvaluation; }
  void GSMaxStageEvaluation(int v) { _maxStageEvaluation = v; }
  [[nodiscard]] int GSNowEvaluationScore() const { return _nowEvaluationScore; }
  void GSNowEvaluationScore(int v) { _nowEvaluationScore = v; }
  [[nodiscard]] bool GSGimmickGuestStage() const { return _gimmickGuestStage; }
  void GSGimmickGuestStage(bool v) { _gimmickGuestStage = v; }
  [[nodiscard]] int GSGimmickGuestNumber() const { return _gimmickGuestNumber; }
  void GSGimmickGuestNumber(int v) { _gimmickGuestNumber = v; }
  [[nodiscard]] int GSGimmickSkillCount() const { return _gimmickSkillCount; }
  void GSGimmickSkillCount(int v) { _gimmickSkillCount = v; }
  [[nodiscard]] int GSGimmickNumber() const { return _gimmickNumber; }
  void GSGimmickNumber(int v) { _gimmickNumber = v; }
  [[nodiscard]] DataCollection::EStageCollection GSEStageCollection() const { return _eStageCollection; }
  void GSEStageCollection(DataCollection::EStageCollection v) { _eStageCollection = v; }
  [[nodiscard]] bool GSTutorialStage() const { return _tutorialStage; }
  void GSTutorialStage(bool v) { _tutorialStage = v; }
  [[nodiscard]] bool GSAdvertismentStage() const { return _advertismentStage; }
  void GSAdvertismentStage(bool v) { _advertismentStage = v; }
  [[nodiscard]] bool GSInfinityMode() const { return _infinityMode; }
  void GSInfinityMode(bool v) { _infinityMode = v; }

  // Time left on the stage clock ("UI Canvas/AllTime", field "_allTime"); 0 when there is none.
  [[nodiscard]] float RemainingStageTime() const;

 private:
  friend void RegisterCoreTypes(engine::TypeRegistry& registry);

  PlayerScript* Player();
  void ShowFailure();
  // Retry or Next, once the map is back and its fade-in has ended.
  void RunResultFollowUp();
  void RefreshMapHeader(PlayerScript& player);

  DataCollection::EStageCollection _eStageCollection = DataCollection::EStageCollection::STAGE_1;
  engine::ComponentRef<PlayerScript> _player;
  int _minStageEvaluation = 0;
  int _maxStageEvaluation = 0;
  int _nowEvaluationScore = 0;
  engine::NodeRef _stageMap_0_N;
  engine::NodeRef _stageMap_1_N;
  bool _gimmickGuestStage = false;
  int _gimmickGuestNumber = 0;
  int _gimmickSkillCount = 0;
  int _gimmickNumber = 0;
  bool _tutorialStage = false;
  bool _infinityMode = false;
  bool _advertismentStage = false;
  // The result panel's object ("Option Canvas"); its component joins with the result screen.
  engine::NodeRef _result;
};

}  // namespace game
