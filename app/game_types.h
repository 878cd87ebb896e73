#pragma once
// The component types this program adds to the engine's own, and the scene it opens first.
#include <string>

namespace engine {
class TypeRegistry;
}

namespace app {

void RegisterProgramTypes(engine::TypeRegistry& registry);
[[nodiscard]] std::string FirstSceneName();

}  // namespace app
