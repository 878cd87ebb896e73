/*
 * Lowers an angle each frame and applies it to the sky node, counting on even while no node is
 * found.
 */
#include "game/map/stage_map_sky.h"

#include "engine/scene/node.h"
#include "game/map/map_node_lookup.h"

namespace game {

engine::Node* StageMapSky::Sky() { return CachedNamedNode(_skyObj, *this, _skyObjPath); }

void StageMapSky::OnFrame() {
  _objRotationZ -= kStep;
  if (engine::Node* sky = Sky()) sky->SetLocalRotation(_objRotationZ);
  if (_objRotationZ <= -360.0f) _objRotationZ = 0.0f;
}

}  // namespace game
