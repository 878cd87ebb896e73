/*
 * Ties the names used in scene files to the members and methods of the map's components.
 */
#include "game/map/map_types.h"

#include "engine/scene/type_registry.h"
#include "game/map/drag_snapper.h"
#include "game/map/player_truck_script.h"
#include "game/map/stage_map_sky.h"
#include "game/map/stage_map_tile.h"
#include "game/map/truck_drag_snapper.h"

namespace game {

void RegisterMapTypes(engine::TypeRegistry& registry) {
  // "_list" fills the path string; the _list member itself is a component reference that the first
  // frame resolves from that path.
  registry.Register<DragSnapper>()
      .Field("_list", &DragSnapper::_listPath)
      .Field("_count", &DragSnapper::_count)
      .Operation("Right", &DragSnapper::Right)
      .Operation("Left", &DragSnapper::Left);
  registry.Register<StageMapSky>()
      .Field("_skyObj", &StageMapSky::_skyObjPath)
      .Field("_objRotationZ", &StageMapSky::_objRotationZ);
  // The angle is not offered as a field here, because StageMapTile sets it to 0 on its first
  // frame.
  registry.Register<StageMapTile>().Field("_targetObj", &StageMapTile::_targetObjPath);
  registry.Register<TruckDragSnapper>()
      .Field("_list", &TruckDragSnapper::_listPath)
      .Field("_count", &TruckDragSnapper::_count)
      .Operation("Right", &TruckDragSnapper::Right)
      .Operation("Left", &TruckDragSnapper::Left)
      .Operation("BuyButton", &TruckDragSnapper::BuyButton)
      .Operation("SelectButton", &TruckDragSnapper::SelectButton)
      .Operation("PlayerTruckSelectBackendServerSave", &TruckDragSnapper::PlayerTruckSelectBackendServerSave)
      .Operation("PlayerTruckBackendServerSave", &TruckDragSnapper::PlayerTruckBackendServerSave);
  // No fields are offered: the first frame assigns the script's numbers and finds its nodes by
  // name.
  registry.Register<PlayerTruckScript>();
}

}  // namespace game
