/*
 * Uses the active flag of the parent's second child as the sign that the burst's parts are already
 * on, so repeated calls change nothing.
 */
#include "game/shell/boom_effect_script.h"

#include "engine/scene/node.h"

namespace game {

void BoomEffectScript::BoomChildOn() {
  engine::Node* parent = GetNode().Parent();
  if (!parent) return;
  engine::Node* first = parent->Child(1);
  if (!first || first->ActiveSelf()) return;
  for (std::size_t i = 1; i <= 4; ++i)
    if (engine::Node* part = parent->Child(i)) part->SetActive(true);
}

}  // namespace game
