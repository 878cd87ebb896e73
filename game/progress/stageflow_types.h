#pragma once
// Registers the types that open, time and close a stage: result panel, ready-go cue, tutorial,
// stage clock, camera fit and touch effects.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterStageflowTypes(engine::TypeRegistry& registry);

}  // namespace game
