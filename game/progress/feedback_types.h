#pragma once
// Registers the types that answer the player during a stage: judgment pops and sale floats,
// the patience meter, the header goal and first-time trick hints.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterFeedbackTypes(engine::TypeRegistry& registry);

}  // namespace game
