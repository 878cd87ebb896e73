/*
 * Describes OptionManager to the engine's type registry, pairing each name with the member it
 * stands for, so one component type can serve the panels of both play scenes.
 */
#include "game/shell/options_types.h"

#include "engine/scene/type_registry.h"
#include "game/shell/option_manager.h"

namespace game {

void RegisterOptionsTypes(engine::TypeRegistry& registry) {
  // Names are plain strings matched at run time, so renaming a method here without the data that
  // uses its name compiles but breaks the binding. Only _nowTruck is listed as a field, since the
  // node and scroll bar references are found on first use.
  registry.Register<OptionManager>()
      .Field("_nowTruck", &OptionManager::_nowTruck)
      .Operation("MenuOpen", &OptionManager::MenuOpen)
      .Operation("MenuClose", &OptionManager::MenuClose)
      .Operation("SoundVolumeSetting", &OptionManager::SoundVolumeSetting)
      .Operation("MuteButton", &OptionManager::MuteButton)
      .Operation("EffectVolumeSetting", &OptionManager::EffectVolumeSetting)
      .Operation("EffectMuteButton", &OptionManager::EffectMuteButton)
      .Operation("RelaxedButton", &OptionManager::RelaxedButton)
      .Operation("LanguageButton", &OptionManager::LanguageButton)
      .Operation("TruckMenuOpen", &OptionManager::TruckMenuOpen)
      .Operation("TruckMenuClose", &OptionManager::TruckMenuClose)
      .Operation("GameSceneMenuOpen", &OptionManager::GameSceneMenuOpen)
      .Operation("GameSceneMenuClose", &OptionManager::GameSceneMenuClose)
      .Operation("GameSoundVolumeSetting", &OptionManager::GameSoundVolumeSetting)
      .Operation("GameMuteButton", &OptionManager::GameMuteButton)
      .Operation("GetOutButton", &OptionManager::GetOutButton);
}

}  // namespace game
