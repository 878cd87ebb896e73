/*
 * Fills a type registry with the engine's own component types, one call each for physics, drawing,
 * UI and audio.
 */
#include "engine/runtime/engine_types.h"

#include "engine/audio/audio_source.h"
#include "engine/draw/draw_types.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/ui_types.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
  RegisterPhysicsTypes(registry);
  RegisterDrawTypes(registry);
  RegisterUiTypes(registry);
  RegisterAudioTypes(registry);
}

}  // namespace engine
