#pragma once
// What the stage manager shares with every part of the game: the parameters of the stage being
// played (copied in by the stage entry panel), the counters the game scene advances, and the
// outcome. The stage manager (game/flow/stage_manager.h) holds it and does the settling; the
// parts below the flow reach it through StageStateOf.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/scene/node_ref.h"
#include "game/core/data_collection.h"

namespace engine {
class World;
}

namespace game {

// The two stage collections of the map, as indexes into the per-collection tables below; the
// score mode is in neither.
inline constexpr std::size_t kStageCollectionCount = 2;
[[nodiscard]] constexpr bool IsMapCollection(DataCollection::EStageCollection c) {
  return c == DataCollection::EStageCollection::STAGE_1 || c == DataCollection::EStageCollection::STAGE_2;
}
// 0 for STAGE_1, 1 for STAGE_2; only for a map collection.
[[nodiscard]] constexpr std::size_t CollectionIndex(DataCollection::EStageCollection c) {
  return c == DataCollection::EStageCollection::STAGE_2 ? 1 : 0;
}

class StageState {
 public:
  // Per collection (CollectionIndex): the stage of it being played, and how many normal and
  // hidden entries its panels hold.
  std::array<int, kStageCollectionCount> _nowStage{};
  std::array<int, kStageCollectionCount> _normalStageCount{};
  std::array<int, kStageCollectionCount> _hiddenStageCount{};
  int _nowGuest = 0;
  int _maxGuest = 0;
  engine::NodeRef _optionObj;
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

 protected:
  DataCollection::EStageCollection _eStageCollection = DataCollection::EStageCollection::STAGE_1;
  int _minStageEvaluation = 0;
  int _maxStageEvaluation = 0;
  int _nowEvaluationScore = 0;
  bool _gimmickGuestStage = false;
  int _gimmickGuestNumber = 0;
  int _gimmickSkillCount = 0;
  int _gimmickNumber = 0;
  bool _tutorialStage = false;
  bool _infinityMode = false;
  bool _advertismentStage = false;
};

// The run's stage state: the stage manager's, made when there is none yet (as
// StageManager::GetInstance). Defined beside the manager, in game/flow/stage_manager.cpp.
[[nodiscard]] StageState* StageStateOf(engine::World& world);

}  // namespace game
