#pragma once
// What the game manager shares with every part of the game: which scene is active, the play
// flags, the ingredient catalogue and the progress loaded when the title is left. The game
// manager (game/flow/game_manager.h) holds it; the parts below the flow reach it through
// PlayStateOf, so they need not know the manager that does the scene-entry work.
#include <memory>
#include <vector>

#include "game/core/data_collection.h"
#include "game/core/saved_progress.h"

namespace engine {
class World;
}

namespace game {

// Object name of the in-game log viewer (the engine's LogViewer component) that every scene
// carries, hidden; its button is in the option menu's panel.
inline constexpr const char* kLogViewerName = "Log Viewer";

class PlayState {
 public:
  std::vector<STIngredientData> _listIngredient;
  DataCollection::EChangeScene _scene = DataCollection::EChangeScene::LODING;
  bool _gameOver = false;
  bool _notGameOver = false;
  bool _guestStopTime = false;
  bool _fadeAction = false;
  DataCollection::EGameMode _gameMode = DataCollection::EGameMode::SPEEDTOUCHGAME;

  // The progress loaded when the title is left, held as SavedProgress read it. The player takes
  // these very arrays (shared, not copied).
  ProgressRecord _loaded = SavedProgress::Fresh();
  bool _playerSoundMuteSave = false;
  // Relaxed mode: guests wait twice as long; nothing else changes. Kept in the settings store.
  bool _relaxedMode = false;

  [[nodiscard]] bool GSReady() const { return _ready; }
  void GSReady(bool value) { _ready = value; }

 protected:
  bool _ready = false;
};

// The run's play state: the game manager's, made when there is none yet (as
// GameManager::GetInstance). Defined beside the manager, in game/flow/game_manager.cpp.
[[nodiscard]] PlayState* PlayStateOf(engine::World& world);
// The play state when the game manager is there, else nullptr; never makes one (for the end of
// a run, when the managers may be gone already).
[[nodiscard]] PlayState* PlayStateIfAny(engine::World& world);

}  // namespace game
