#pragma once
// Registers the guest components (queue, guest, waiting-look animation, the order burger and the
// held-back next order) by name.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterGuestsTypes(engine::TypeRegistry& registry);

}  // namespace game
