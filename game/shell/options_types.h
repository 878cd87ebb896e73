#pragma once
// Registers the option menus of both play scenes (OptionManager).
namespace engine {
class TypeRegistry;
}

namespace game {

void RegisterOptionsTypes(engine::TypeRegistry& registry);

}  // namespace game
