/*
 * Looks up the AssemblyCreate on its own node at each call, so without that component or a current
 * stack the toggle does nothing.
 */
#include "game/ingredients/assembly_manager.h"

#include "engine/scene/node.h"
#include "game/ingredients/assembly_create.h"

namespace game {

engine::Node* AssemblyManager::AssemblyParentObject() const {
  const AssemblyCreate* create = GetNode().GetComponent<AssemblyCreate>();
  return create != nullptr ? create->ParentObject() : nullptr;
}

void AssemblyManager::ParentObjActiveTrueAndFalse(bool active) {
  if (engine::Node* parent = AssemblyParentObject()) parent->SetActive(active);
}

}  // namespace game
