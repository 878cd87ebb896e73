#pragma once
// Finds the object a map component names in its scene file: a path from a scene root
// ("StageCanvas/Sky"), a plain object name, or "" for the component's own object.
#include <string>

#include "engine/scene/node_ref.h"

namespace engine {
class Component;
class Node;
}  // namespace engine

namespace game {

[[nodiscard]] engine::Node* FindNamedNode(const engine::Component& owner, const std::string& pathOrName);

// `ref` if it still holds a live node, else the node `pathOrName` names (cached in `ref`).
engine::Node* CachedNamedNode(engine::NodeRef& ref, const engine::Component& owner, const std::string& pathOrName);

}  // namespace game
