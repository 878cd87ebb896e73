#include "game/progress/tutorial_script.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/stage_manager.h"

namespace game {

namespace {

void SetPage(engine::Node* overlay, int page, bool shown) {
  engine::Node* text = overlay ? overlay->FindChild("Text (" + std::to_string(page) + ")") : nullptr;
  if (text) text->SetActive(shown);
}

}  // namespace

void TutorialScript::OnFirstFrame() { Bind(); }

void TutorialScript::Bind() {
  if (StageManager::GetInstance(GetWorld())->_tutorialList != DataCollection::ETutorialStage::ONESTAGE) return;
  engine::Node* overlay = GetNode().FindChild("StageOne");
  _tutorialObj = overlay ? overlay->Ref() : engine::NodeRef();
}

void TutorialScript::OneStageTutorial(int next, DataCollection::ETutorialStage eTutorial) {
  if (eTutorial != DataCollection::ETutorialStage::ONESTAGE) return;
  engine::Node* overlay = _tutorialObj.Get();
  if (!overlay) return;
  if (next == 0) {
    overlay->SetActive(true);
    SetPage(overlay, 0, true);
  } else if (next >= 1 && next < kPages) {
    SetPage(overlay, next - 1, false);
    SetPage(overlay, next, true);
  } else if (next == kPages) {
    overlay->SetActive(false);
  }
}

}  // namespace game
