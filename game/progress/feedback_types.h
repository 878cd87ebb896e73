#pragma once
// Registers the types that answer the player during a stage: judgment pops and sale floats,
// the patience meter, the header goal, first-time trick hints and the held-back next order.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterFeedbackTypes(engine::TypeRegistry& registry);

}  // namespace game
