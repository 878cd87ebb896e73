#pragma once
// Registers the app shell's components (scene changer, loading bar, fades, sound, resource cache,
// the quit question, stage clock, camera fit, touch and burst effects) with their scene file fields
// and the operations buttons call.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterShellTypes(engine::TypeRegistry& registry);

}  // namespace game
