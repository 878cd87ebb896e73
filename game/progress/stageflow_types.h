#pragma once
// Registers the types that open and close a stage: result panel, ready-go cue and tutorial.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterStageflowTypes(engine::TypeRegistry& registry);

}  // namespace game
