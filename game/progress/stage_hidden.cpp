#include "game/progress/stage_hidden.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace game {

void StageHidden::MenuOpen() {
  if (!_optionObj) {
    _tutorialStage = false;
    _advertismentStage = GetWorld().GetRandom().Range(0, 100) > 50;  // 49 in 100
    _minStageEvaluation = 15;
    _maxStageEvaluation = 20;
    Init();
  }
  PlayMenuSelect();
  ShowPanel(true);
}

void StageHidden::MenuClose() { ShowPanel(false); }

void StageHidden::StageStart() {
  // A map button bound straight here must still start a fully set score mode.
  if (GetNode().name == "ScoreMode") {
    InitOnce();
    PlayMenuSelect();
  }
  StartStage(_guestNumber);
}

}  // namespace game
