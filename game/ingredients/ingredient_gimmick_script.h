#pragma once
// The gimmick guest's tricks on the barrel row: a pair of hands reaches in while two barrel
// slots swap places, a tilted lid lands on a button, or decoy buttons of another ingredient are
// laid over one. Lives on "GimmickUIBarrelCanvas", which also holds the decoys. The guest calls
// the operations by their registered names; the barrel row fills the two button lists.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "game/core/ingredient_table.h"

namespace engine {
class Node;
class TypeRegistry;
}  // namespace engine

namespace game {

class IngredientGimmickScript : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "IngredientGimmickScript";
  static constexpr int kTemplateCount = kToppingCount;
  static constexpr engine::Vec2 kLeftHandRest{325.0f, -45.0f};
  static constexpr engine::Vec2 kRightHandRest{-325.0f, -45.0f};
  // The only tilts a lid is laid with, in degrees.
  static constexpr std::array<int, 4> kLidTilts = {-9, -8, 7, 8};

  // Open barrels of the stage, in ingredient-list order; then every slot, closed barrels last.
  std::vector<engine::NodeRef> _ingredientButtonObj;
  std::vector<engine::NodeRef> _ingredientNotButtonObj;
  engine::NodeRef _guestGimmickHandLeft;
  engine::NodeRef _guestGimmickHandRight;
  engine::NodeRef _uiCanvas_2;
  int _lidCount = 0;
  bool _fastSuccess = false;
  // Decoy templates by ingredient number - 1; null until loaded or when missing.
  std::array<const nlohmann::json*, kTemplateCount> _uiButtonTemplates{};

  [[nodiscard]] int GSLidCount() const { return _lidCount; }
  void GSLidCount(int v) { _lidCount = v; }

  void OnFirstFrame() override;

  void GimmickToppingBarrelPosRot(int gimmickCount);
  void GimmickToppingLid();
  void GimmickToppingSelectText(int index);
  void GimmickToppingPosAndLid(bool lid);
  void GimmickToppingAll();
  void GimmickToppingLidAndSelect();
  // Lays one decoy looking like (and adding) ingredient `name` at a world point; returns it.
  engine::Node* CreateIngredientGimmickButton(const std::string& name, engine::Vec2 target);

  // Resource path of the decoy template for a topping name ("Lettuce" .. "Cucumberpng").
  [[nodiscard]] static std::string TemplatePath(int index);

 private:
  // What runs once a swap has snapped into place.
  enum class FollowUp { Repeat, LidOrDecoys, LidAndDecoys };

  void LoadUIButtonTemplates();
  void FindSceneObjects();
  void BeginHands();
  engine::Sequence StartGimmickHand(engine::NodeRef left, engine::NodeRef right);
  engine::Sequence StartPosChange(engine::NodeRef targetOne, engine::NodeRef targetTwo, engine::Vec2 targetOneVector,
                                  engine::Vec2 targetTwoVector, FollowUp followUp, int count, bool lid);
  // Starts the hands and a swap with its follow-up; false when the row has no two slots.
  bool BeginPosChange(FollowUp followUp, int count, bool lid);
  // The lid part of a trick (without the hands); `tilt` draws a new tilt.
  void LayLid(bool tilt);
  // The decoy part of a trick (without the hands); nothing when fewer than two open buttons.
  void LayDecoys(int count);
  void RunFollowUp(FollowUp followUp, int count, bool lid);
  [[nodiscard]] int DrawOneOrTwo();

  engine::SequenceId hands_ = 0;
};

}  // namespace game
