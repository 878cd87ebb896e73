#pragma once
// Lookups the ingredient and order components share: a component on a named scene object, held
// as a weak reference so a stale cache after a scene change reads as missing.
#include <string_view>

#include "engine/scene/node.h"
#include "engine/scene/node_ref.h"
#include "engine/scene/world.h"

namespace game {

template <class T>
[[nodiscard]] engine::ComponentRef<T> RefTo(T* component) {
  if (component == nullptr) return {};
  return engine::ComponentRef<T>(component, component->GetNode().LifeToken());
}

template <class T>
[[nodiscard]] engine::ComponentRef<T> FindComponentOn(const engine::World& world, std::string_view objectName) {
  engine::Node* node = world.Find(objectName);
  return node != nullptr ? RefTo(node->GetComponent<T>()) : engine::ComponentRef<T>{};
}

[[nodiscard]] inline engine::NodeRef RefToNode(engine::Node* node) {
  return node != nullptr ? node->Ref() : engine::NodeRef{};
}

}  // namespace game
