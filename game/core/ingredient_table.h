#pragma once
// Every ingredient once, by ingredient number: the name its pieces and barrels carry (the key the
// recipe check compares), the templates built for it and its catalogue price. What else differs
// per topping follows from its row: its button operations are named after it ("LettuceButton"),
// its count label sits at its topping kind.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "game/core/data_collection.h"

namespace game {

struct IngredientRow {
  DataCollection::EIngredientNumber number;
  std::string_view name;
  std::int32_t money;                 // the price the catalogue generator writes
  std::string_view assemblyTemplate;  // the falling piece of the player's burger
  std::string_view orderTemplate;     // the piece of a guest's order burger
  std::string_view decoyTemplate;     // the decoy barrel of the select-text trick; none for the buns
};

// The table, indexed by ingredient number. One ingredient a row reads better than bin-packed
// fields, so the formatter leaves it alone.
inline constexpr std::array<IngredientRow, DataCollection::kIngredientCount> kIngredients = [] {
  using E = DataCollection::EIngredientNumber;
  // clang-format off
  return std::array<IngredientRow, DataCollection::kIngredientCount>{{
      {E::BREAD,       "Bread",       50,  "Prefabs/Ingredient_Recipe/Assembly_Bread_Up",    "Prefabs/Hamburger_Recipe_Ingredient/Bread",       ""},
      {E::LETTUCE,     "Lettuce",     50,  "Prefabs/Ingredient_Recipe/Assembly_Lettuce",     "Prefabs/Hamburger_Recipe_Ingredient/Lettuce",     "Prefabs/UIButton_Ingredient/Lettuce"},
      {E::PATTY,       "Patty",       150, "Prefabs/Ingredient_Recipe/Assembly_Patty",       "Prefabs/Hamburger_Recipe_Ingredient/Patty",       "Prefabs/UIButton_Ingredient/Patty"},
      {E::BBQ_SAUCE,   "BBQ_Sauce",   50,  "Prefabs/Ingredient_Recipe/Assembly_BBQ",         "Prefabs/Hamburger_Recipe_Ingredient/BBQ_Sauce",   "Prefabs/UIButton_Ingredient/BBQ_Sauce"},
      {E::CHEESE,      "Cheese",      50,  "Prefabs/Ingredient_Recipe/Assembly_Cheese",      "Prefabs/Hamburger_Recipe_Ingredient/Cheese",      "Prefabs/UIButton_Ingredient/Cheese"},
      {E::EGG,         "Egg",         100, "Prefabs/Ingredient_Recipe/Assembly_Egg",         "Prefabs/Hamburger_Recipe_Ingredient/Egg",         "Prefabs/UIButton_Ingredient/Egg"},
      {E::BACON,       "Bacon",       150, "Prefabs/Ingredient_Recipe/Assembly_Bacon",       "Prefabs/Hamburger_Recipe_Ingredient/Bacon",       "Prefabs/UIButton_Ingredient/Bacon"},
      {E::KETCHUP,     "Ketchup",     50,  "Prefabs/Ingredient_Recipe/Assembly_Ketchup",     "Prefabs/Hamburger_Recipe_Ingredient/Ketchup",     "Prefabs/UIButton_Ingredient/Ketchup"},
      {E::MUSTARD,     "Mustard",     50,  "Prefabs/Ingredient_Recipe/Assembly_Mustard",     "Prefabs/Hamburger_Recipe_Ingredient/Mustard",     "Prefabs/UIButton_Ingredient/Mustard"},
      {E::MAYONNAISE,  "Mayonnaise",  50,  "Prefabs/Ingredient_Recipe/Assembly_Mayonnaise",  "Prefabs/Hamburger_Recipe_Ingredient/Mayonnaise",  "Prefabs/UIButton_Ingredient/Mayonnaise"},
      {E::ONION,       "Onion",       50,  "Prefabs/Ingredient_Recipe/Assembly_Onion",       "Prefabs/Hamburger_Recipe_Ingredient/Onion",       "Prefabs/UIButton_Ingredient/Onion"},
      {E::TOMATO,      "Tomato",      50,  "Prefabs/Ingredient_Recipe/Assembly_Tomato",      "Prefabs/Hamburger_Recipe_Ingredient/Tomato",      "Prefabs/UIButton_Ingredient/Tomato"},
      {E::CUCUMBERPNG, "Cucumberpng", 50,  "Prefabs/Ingredient_Recipe/Assembly_Cucumberpng", "Prefabs/Hamburger_Recipe_Ingredient/Cucumberpng", "Prefabs/UIButton_Ingredient/Cucumberpng"},
      {E::BREAD_DOWN,  "Bread_Down",  50,  "Prefabs/Ingredient_Recipe/Assembly_Bread_Down",  "Prefabs/Hamburger_Recipe_Ingredient/Bread_Down",  ""},
  }};
  // clang-format on
}();

// The toppings are the ingredients between the two buns: numbers 1..12, topping kind = number - 1
// (the index of the per-topping count arrays).
inline constexpr int kFirstTopping = static_cast<int>(DataCollection::EIngredientNumber::LETTUCE);
inline constexpr int kToppingCount =
    static_cast<int>(DataCollection::EIngredientNumber::CUCUMBERPNG) - kFirstTopping + 1;
inline constexpr std::span<const IngredientRow, kToppingCount> kToppings =
    std::span(kIngredients).subspan<kFirstTopping, kToppingCount>();

[[nodiscard]] constexpr bool IsIngredientNumber(int n) { return n >= 0 && n < DataCollection::kIngredientCount; }
[[nodiscard]] constexpr bool IsTopping(int n) { return n >= kFirstTopping && n < kFirstTopping + kToppingCount; }

// The row of an ingredient number within the table.
[[nodiscard]] constexpr const IngredientRow& Ingredient(DataCollection::EIngredientNumber n) {
  return kIngredients[static_cast<std::size_t>(n)];
}

// Ingredient number of a name, or -1.
[[nodiscard]] constexpr int IngredientNumberOf(std::string_view name) {
  for (const IngredientRow& row : kIngredients)
    if (row.name == name) return static_cast<int>(row.number);
  return -1;
}

// Topping kind of a topping name "Lettuce".."Cucumberpng", or -1.
[[nodiscard]] constexpr int ToppingKindOf(std::string_view name) {
  const int n = IngredientNumberOf(name);
  return IsTopping(n) ? n - kFirstTopping : -1;
}

// The number is the row's index (stored in saved progress and used as an array index), and only
// the toppings have a decoy barrel.
static_assert([] {
  for (int i = 0; i < DataCollection::kIngredientCount; ++i) {
    const IngredientRow& row = kIngredients[static_cast<std::size_t>(i)];
    if (static_cast<int>(row.number) != i || row.name.empty() || row.decoyTemplate.empty() == IsTopping(i))
      return false;
  }
  return true;
}());

}  // namespace game
