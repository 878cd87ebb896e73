#pragma once
// Turns the player's presses into pieces on the burger being built: each topping button drops a
// piece and counts down the order's label for it, the bread button closes the burger and sends
// it to the recipe check. Also the lid drag of the lid trick and the stage's guest-count end.
#include <array>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"
#include "engine/sequence/sequence.h"
#include "game/core/data_collection.h"
#include "game/core/ingredient_table.h"
#include "game/core/scene_lookups.h"

namespace engine {
class Camera;
class Node;
class TypeRegistry;
}  // namespace engine

namespace game {

class IngredientRecipe;
class GuestManager;
class AssemblyCreate;

// Where the bread key finds the bread button.
BUNSTACK_SCENE_LOOKUP(kBreadButton, kInGame, "IngredientUICanvas/BreadButton");

class IngredientManager : public engine::Component {
 public:
  static constexpr std::string_view kTypeName = "IngredientManager";
  static constexpr int kToppingKinds = kToppingCount;
  static constexpr float kFirstStageUpPos = -0.7f;
  static constexpr float kResetUpPos = -1.0f;

  float _MaxDistance = 15.0f;
  engine::Vec2 _MousePosition{};
  engine::ComponentRef<engine::Camera> _Camera;
  engine::ComponentRef<IngredientRecipe> _recipe;
  engine::ComponentRef<GuestManager> _guest;
  std::array<engine::NodeRef, kToppingKinds> _textObj{};
  std::array<int, kToppingKinds> _textNumber{};
  engine::ComponentRef<AssemblyCreate> _assemblyCreate;
  int _assemblyOrderLayer = 1;
  float _assemblyGravity = 0.5f;
  float _assemblyUpPos = kFirstStageUpPos;
  float _assemlbyUp = 0.15f;
  bool _touchTopping = false;
  engine::NodeRef _selectTopping;
  engine::NodeRef _gimmickObj;
  engine::NodeRef _gimmickEmpty;

  void OnCreate() override;
  void OnFixedStep() override;  // the last guest's count ends the stage
  void OnFrame() override;      // P key, lid drag, bread key

  void ResetAssemblyPos();

  void BreadButton();
  // Each topping's plain and gimmick button operation by ingredient number (1..12), registered as
  // "<name>Button" and "<name>GimmickButton" ("LettuceButton", "LettuceGimmickButton"); for
  // code that binds buttons at run time. nullptr outside 1..12.
  using ButtonOperation = void (IngredientManager::*)();
  [[nodiscard]] static ButtonOperation PlainOperation(int ingredientNumber);
  [[nodiscard]] static ButtonOperation GimmickOperation(int ingredientNumber);
  // A press on the decoy `decoy` (a child of the decoy canvas named after its topping): adds
  // that topping and takes this decoy, not another of the same topping, out of the row.
  void DecoyPressed(engine::Node& decoy);

 private:
  friend void RegisterIngredientsTypes(engine::TypeRegistry& registry);

  [[nodiscard]] bool Playing() const;  // the speed-touch mode
  [[nodiscard]] bool GuestAtCounter() const;
  [[nodiscard]] bool TakesPresses() const;  // a press on the counter may act now
  void ToppingButton(DataCollection::EIngredientNumber topping);
  void GimmickButton(DataCollection::EIngredientNumber topping);
  // Moves a pressed decoy out of the row.
  void SpendDecoy(engine::Node& decoy);
  // The topping button operations, one instance per topping and kind of press.
  enum class Press { Plain, Gimmick };
  template <Press kPress, int kNumber>
  void Pressed();
  template <Press kPress>
  [[nodiscard]] static ButtonOperation OperationOf(int ingredientNumber);
  void SpeedCastRay();
  // A lid let go of falls a little, shrinks and fades, then is put away; it takes no press on
  // the way, so the barrel it uncovered answers at once.
  engine::Sequence DropLid(engine::NodeRef lid);
};

}  // namespace game
