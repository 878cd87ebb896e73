/*
 * Raises an angle each frame and applies it to the target node, starting from 0 whatever value the
 * field held before.
 */
#include "game/map/stage_map_tile.h"

#include "engine/scene/node.h"
#include "game/map/map_node_lookup.h"

namespace game {

engine::Node* StageMapTile::Target() { return CachedNamedNode(_targetObj, *this, _targetObjPath); }

void StageMapTile::OnFirstFrame() { _objRotationZ = 0.0f; }

void StageMapTile::OnFrame() {
  _objRotationZ += kStep;
  if (engine::Node* target = Target()) target->SetLocalRotation(_objRotationZ);
  if (_objRotationZ >= 360.0f) _objRotationZ = 0.0f;
}

}  // namespace game
