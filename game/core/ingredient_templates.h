#pragma once
// The object templates of every ingredient, loaded by the paths one column of the ingredient
// table names (the order pieces, the falling pieces).
#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "game/core/ingredient_table.h"

namespace engine {
class World;
}

namespace game {

using IngredientTemplates = std::array<const nlohmann::json*, DataCollection::kIngredientCount>;

// The template at each row's `column` path, by ingredient number (owned by the world's
// resources; nullptr where one is missing, and all of them without resources). Cost: one cached
// lookup per ingredient.
[[nodiscard]] IngredientTemplates LoadIngredientTemplates(engine::World& world,
                                                          std::string_view IngredientRow::*column);

}  // namespace game
