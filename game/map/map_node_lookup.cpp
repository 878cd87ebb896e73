/*
 * Resolves scene-file names to nodes, either afresh or through a reference the caller keeps.
 */
#include "game/map/map_node_lookup.h"

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace game {

engine::Node* FindNamedNode(const engine::Component& owner, const std::string& pathOrName) {
  if (pathOrName.empty()) return &owner.GetNode();
  engine::World& world = owner.GetWorld();
  return pathOrName.find('/') != std::string::npos ? world.FindPath(pathOrName) : world.Find(pathOrName);
}

engine::Node* CachedNamedNode(engine::NodeRef& ref, const engine::Component& owner, const std::string& pathOrName) {
  // A failed lookup leaves the reference empty, so the next call searches again; a node that has
  // died is looked up anew too.
  if (!ref) {
    if (engine::Node* node = FindNamedNode(owner, pathOrName)) ref = node->Ref();
  }
  return ref.Get();
}

}  // namespace game
