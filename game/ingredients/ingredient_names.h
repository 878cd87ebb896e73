#pragma once
// Ingredient names by ingredient number: the object names of order and assembly pieces and the
// barrel buttons, and the keys the recipe check compares.
#include <array>
#include <string_view>

#include "game/core/data_collection.h"

namespace game {

inline constexpr std::array<std::string_view, DataCollection::kIngredientCount> kIngredientNames = {
    "Bread",   "Lettuce", "Patty",      "BBQ_Sauce", "Cheese", "Egg",         "Bacon",
    "Ketchup", "Mustard", "Mayonnaise", "Onion",     "Tomato", "Cucumberpng", "Bread_Down"};

// Ingredient number of a name, or -1.
[[nodiscard]] constexpr int IngredientNumberOf(std::string_view name) {
  for (int i = 0; i < DataCollection::kIngredientCount; ++i)
    if (kIngredientNames[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

// Topping kind (ingredient number - 1) of a topping name "Lettuce".."Cucumberpng", or -1.
[[nodiscard]] constexpr int ToppingKindOf(std::string_view name) {
  const int n = IngredientNumberOf(name);
  return n >= 1 && n <= 12 ? n - 1 : -1;
}

}  // namespace game
