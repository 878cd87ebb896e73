#pragma once
// On every barrel button: its ingredient, from its object name. A barrel in the scene's row is
// bound to its plain topping operation unless the scene or a template already binds it.
#include <string_view>

#include "engine/scene/component.h"
#include "game/core/data_collection.h"

namespace game {

class TemplatesUIButton;

class IngredientUiButtonScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "IngredientUiButtonScript";

  DataCollection::EIngredientNumber _ingredientNumber = DataCollection::EIngredientNumber::BREAD;

  void OnCreate() override;
  void OnFirstFrame() override;  // binds the "Open" button
};

}  // namespace game
