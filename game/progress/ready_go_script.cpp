#include "game/progress/ready_go_script.h"

#include "engine/i18n/translations.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "game/core/play_state.h"
#include "game/core/scene_lookups.h"
#include "game/core/stage_phase.h"

namespace game {

namespace {
BUNSTACK_SCENE_LOOKUP(kReadyGoText, kInGame, "UI Canvas/ReadyGo/Text");
}  // namespace

void ReadyGoScript::OnCreate() {
  engine::Node* child = GetNode().FindChild(kReadyGoText.Name());
  if (auto* text = child ? child->GetComponent<engine::Text>() : nullptr)
    _text = engine::ComponentRef<engine::Text>(text, child->LifeToken());
}

void ReadyGoScript::OnFirstFrame() {
  _time = kHold;
  if (PlayStateOf(GetWorld())->GSReady())
    // TRANSLATORS: the cue at a stage's start (huge, bold, one short word), then "GO!".
    Show(engine::Tr("READY?").c_str());
}

void ReadyGoScript::OnFrame() {
  PlayState& gm = *PlayStateOf(GetWorld());
  if (gm.GSReady() && _time > 0.0f) {
    _time -= DeltaTime();
    if (_time <= 0.0f) {
      EndReadyCue(GetWorld());
      _goLeft = kGoShown;
      // TRANSLATORS: the cue at a stage's start, after "READY?" (huge, bold, one short word).
      Show(engine::Tr("GO!").c_str());
    }
    return;
  }
  if (_goLeft > 0.0f) {
    _goLeft -= DeltaTime();
    if (_goLeft <= 0.0f) Show(nullptr);
  }
}

// Null hides the label and leaves its last text in place.
void ReadyGoScript::Show(const char* text) {
  engine::Text* label = _text.Get();
  if (!label) return;
  if (text) label->SetText(text);
  label->GetNode().SetActive(text != nullptr);
}

}  // namespace game
