#pragma once
// Registers the platform-service managers (sign-in, video ads) and the ad card.
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterServicesTypes(engine::TypeRegistry& registry);

}  // namespace game
