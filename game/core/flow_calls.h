#pragma once
// The stage flow's work that the parts below it start: the scene-entry work, the loading when
// the title is left, the log viewer and the settlement. The managers that do this work live in
// game/flow/, above every part that starts it, so those parts cannot include them; these calls
// are declared here and defined there (game/flow/flow_calls.cpp), each one forwarding to its
// manager. They are the only way down-to-up in the game's folders; keep the list short.
#include "game/core/data_collection.h"

namespace engine {
class World;
}

namespace game::flow {

// The title is left: the saved progress is read, then the catalogue, sounds and pictures.
void LoadProgressAndAssets(engine::World& world);
// The catalogue, the sounds and the pictures the game preloads (the loading scene).
void LoadAssets(engine::World& world);
// Once `scene` is loaded: the game manager's entry work for it, then the scene's log viewer
// button is wired. STAGEMAP is the map entered from a stage, GAME a stage entered from the map.
void EnterScene(engine::World& world, DataCollection::EChangeScene scene);
// Shows the log viewer, or hides it when it shows.
void ToggleLogViewer(engine::World& world);
// Settles the ended stage (StageManager::StageUnlock): rated, recorded and saved in one batch.
void SettleStage(engine::World& world);

}  // namespace game::flow
