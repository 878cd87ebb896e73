/*
 * Fills an array, indexed by ingredient row, with the JSON pointers the world's resources give for
 * one chosen path column; without resources every entry stays null.
 */
#include "game/core/ingredient_templates.h"

#include "engine/resources/resources.h"
#include "engine/scene/world.h"

namespace game {

IngredientTemplates LoadIngredientTemplates(engine::World& world, std::string_view IngredientRow::*column) {
  IngredientTemplates templates{};
  engine::Resources* resources = world.GetServices().resources;
  if (resources == nullptr) return templates;
  for (std::size_t i = 0; i < kIngredients.size(); ++i) templates[i] = resources->LoadJson(kIngredients[i].*column);
  return templates;
}

}  // namespace game
