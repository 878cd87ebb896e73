// The ingredient table against the shipped files: a template or picture renamed in Assets would
// otherwise make its ingredient silently drop nothing or show a blank piece.
#include "game/core/ingredient_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/resources.h"

namespace {

// The pictures a template's sprites and UI images show, anywhere in its tree.
void CollectPictures(const nlohmann::json& node, std::vector<std::string>& pictures) {
  for (const auto& component : node.value("components", nlohmann::json::array()))
    for (const char* field : {"image", "sprite"})
      if (component.contains(field)) pictures.push_back(component.at(field).get<std::string>());
  for (const auto& child : node.value("children", nlohmann::json::array())) CollectPictures(child, pictures);
}

TEST(IngredientTable, EveryTemplateAndItsPicturesAreShipped) {
  engine::Resources resources{{std::filesystem::path(BUNSTACK_SOURCE_ASSETS) / "Resources"}};
  for (const game::IngredientRow& row : game::kIngredients)
    for (std::string_view path : {row.assemblyTemplate, row.orderTemplate, row.decoyTemplate}) {
      if (path.empty()) continue;  // the buns have no decoy barrel
      SCOPED_TRACE(std::string(row.name) + ": " + std::string(path));
      std::string error;
      const nlohmann::json* doc = resources.LoadJson(path, &error);
      ASSERT_NE(doc, nullptr) << error;
      std::vector<std::string> pictures;
      CollectPictures(*doc, pictures);
      EXPECT_FALSE(pictures.empty());
      for (const std::string& picture : pictures)
        EXPECT_TRUE(resources.Resolve(picture, engine::ResourceKind::Picture).has_value()) << picture;
    }
}

}  // namespace
