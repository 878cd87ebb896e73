// bunstack_catalogue <Assets/Resources folder>
// Writes <folder>/JsonSaveLoad/Ingredient/IngredientData.json from the catalogue table.
#include <cstdio>
#include <filesystem>

#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "game/core/core_types.h"
#include "game/core/json_manager.h"
#include "game/flow/flow_types.h"
#include "game/flow/game_manager.h"

// Sets up an empty scene in a world with the flow and core types registered, so the game's own
// managers can be used outside the game, then has the game manager save its ingredient data. It
// exits with 2 for bad arguments, 1 when the save fails and 0 once the file is written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <Assets/Resources folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  if (!std::filesystem::is_directory(folder)) {
    std::fprintf(stderr, "%s is not a folder\n", folder.string().c_str());
    return 2;
  }
  engine::TypeRegistry registry;
  game::RegisterFlowTypes(registry);
  game::RegisterCoreTypes(registry);
  engine::World world(registry);
  world.CreateEmptyScene("Catalogue");
  // Set before the save, so the output lands under the folder given.
  game::JsonManager::GetInstance(world)->_resourceRoot = folder;
  game::GameManager* manager = game::GameManager::GetInstance(world);
  if (!manager->IngredientDataSave()) return 1;
  std::printf("wrote %s\n", game::JsonManager::GetInstance(world)->WriteFile().string().c_str());
  return 0;
}
