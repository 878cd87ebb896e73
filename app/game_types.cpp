#include "app/game_types.h"

#include "app/demo/demo_pile.h"
#include "engine/scene/type_registry.h"

namespace app {

void RegisterProgramTypes(engine::TypeRegistry& registry) { RegisterDemoTypes(registry); }

std::string FirstSceneName() { return "Demo"; }

}  // namespace app
