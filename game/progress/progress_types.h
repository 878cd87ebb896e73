#pragma once
// Registers the player, the stage entries (all 27 catalogue names), the hidden slot and the
// score mode with their scene fields and the operations their buttons call.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterProgressTypes(engine::TypeRegistry& registry);

}  // namespace game
