#include "game/ingredients/ingredient_manager.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/draw/camera.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/play_state.h"
#include "game/core/stage_phase.h"
#include "game/core/stage_state.h"
#include "game/guests/guest_manager.h"
#include "game/ingredients/assembly_create.h"
#include "game/ingredients/count_label.h"
#include "game/ingredients/ingredient_recipe.h"
#include "game/ingredients/scene_lookup.h"
#include "game/pad/pad_layout.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

// A dropped lid's fall: this long, this far (world units).
constexpr float kLidDropTime = 0.35f;
constexpr float kLidDropFall = 1.2f;

engine::NodeRef FindNode(const engine::World& world, std::string_view name) { return RefToNode(world.Find(name)); }

// Pressed decoys go here, out of the row.
BUNSTACK_SCENE_LOOKUP(kSpentDecoys, kInGame, "GimmickEmpty");
BUNSTACK_SCENE_LOOKUP(kStageBackground, kInGame, "BackGround/map");
BUNSTACK_SCENE_LOOKUP(kCounter, kInGame, "BackGround/Counter");

}  // namespace

// Bakes the topping into the function itself, so each one is a member without arguments that fits
// a table of button operations.
template <IngredientManager::Press kPress, int kNumber>
void IngredientManager::Pressed() {
  constexpr auto topping = static_cast<DataCollection::EIngredientNumber>(kNumber);
  if constexpr (kPress == Press::Plain)
    ToppingButton(topping);
  else
    GimmickButton(topping);
}

// Fills one table per press kind at compile time, placing the operation for topping k at index
// kFirstTopping + k.
template <IngredientManager::Press kPress>
IngredientManager::ButtonOperation IngredientManager::OperationOf(int ingredientNumber) {
  // By ingredient number; the buns have no topping operation.
  static constexpr std::array<ButtonOperation, DataCollection::kIngredientCount> kByNumber =
      []<std::size_t... kKind>(std::index_sequence<kKind...>) {
    // Entries start as nullptr, and those outside the topping range stay so.
    std::array<ButtonOperation, DataCollection::kIngredientCount> byNumber{};
    ((byNumber[std::size_t{kFirstTopping} + kKind] =
          &IngredientManager::Pressed<kPress, kFirstTopping + static_cast<int>(kKind)>),
     ...);
    return byNumber;
  }
  (std::make_index_sequence<kToppingCount>{});
  // The number is tested before it is used as an index, so one that is no topping gives nullptr.
  return IsTopping(ingredientNumber) ? kByNumber[static_cast<std::size_t>(ingredientNumber)] : nullptr;
}

IngredientManager::ButtonOperation IngredientManager::PlainOperation(int ingredientNumber) {
  return OperationOf<Press::Plain>(ingredientNumber);
}
IngredientManager::ButtonOperation IngredientManager::GimmickOperation(int ingredientNumber) {
  return OperationOf<Press::Gimmick>(ingredientNumber);
}

void IngredientManager::OnCreate() {
  engine::World& world = GetWorld();
  _Camera = FindComponentOn<engine::Camera>(world, kMainCamera);
  _recipe = FindComponentOn<IngredientRecipe>(world, kIngredientRecipeObject);
  _guest = FindComponentOn<GuestManager>(world, kGuestManagerObject);
  _assemblyCreate = FindComponentOn<AssemblyCreate>(world, kAssemblyManagerObject);
  _assemblyOrderLayer = 1;
  // Applies to the first burger only; ResetAssemblyPos starts the later ones from kResetUpPos.
  _assemblyUpPos = kFirstStageUpPos;
  // While a label reference is empty, ToppingButton adds the piece without counting.
  _textObj = {};
  _textNumber = {};
  _gimmickObj = FindNode(world, kDecoyBarrels.Name());
  _gimmickEmpty = FindNode(world, kSpentDecoys.Name());

  // A bread button the scene leaves unbound is bound here, so a press is never counted twice.
  if (engine::Node* bread = world.FindPath(kBreadButton.path))
    if (auto* button = bread->GetComponent<engine::Button>(); button != nullptr && button->Calls().empty()) {
      // The listener holds a reference instead of this, so a click after the manager is gone does
      // nothing.
      engine::ComponentRef<IngredientManager> self = RefTo(this);
      button->AddListener([self] {
        if (IngredientManager* manager = self.Get()) manager->BreadButton();
      });
    }
}

bool IngredientManager::Playing() const {
  return PlayStateOf(GetWorld())->_gameMode == DataCollection::EGameMode::SPEEDTOUCHGAME;
}

bool IngredientManager::GuestAtCounter() const {
  const GuestManager* guest = _guest.Get();
  return guest != nullptr && guest->_nowGuest;
}

bool IngredientManager::TakesPresses() const {
  // However a press arrives (a tap, a key, a pad button, a scene's call), the counter acts only
  // while the stage runs with nothing drawn over it, and with a guest to serve.
  return Playing() && CounterTakesInput(GetWorld()) && GuestAtCounter();
}

void IngredientManager::OnFixedStep() {
  if (!Playing()) return;
  const StageState* stage = StageStateOf(GetWorld());
  if (stage->_nowGuest == stage->_maxGuest) EndStage(GetWorld());
}

void IngredientManager::OnFrame() {
  if (!Playing()) return;
  const engine::Input* input = GetWorld().GetServices().input;
  if (input == nullptr) return;

  if (input->KeyWentDown(engine::keys::kP))
    if (engine::Node* map = GetWorld().FindPath(kStageBackground.path))
      if (auto* sprite = map->GetComponent<engine::SpriteRenderer>())
        sprite->SetImage("Images/Background/IngameMap/bg1");

  // Desktop: Space or Enter (or the pad's bun button) presses the bread button (through it, so a
  // hidden one stays dead); under a first-time hint it only closes the hint, and under the
  // tutorial, the pause menu or the result it does nothing.
  if ((input->KeyWentDown(engine::keys::kSpace) || input->KeyWentDown(engine::keys::kReturn) ||
       PadAsks(*input, PadAction::Bun)) &&
      CounterTakesInput(GetWorld())) {
    engine::Node* bread = GetWorld().FindPath(kBreadButton.path);
    auto* button = bread != nullptr ? bread->GetComponent<engine::Button>() : nullptr;
    if (button != nullptr) {
      if (bread->ActiveInHierarchy()) (void)button->Click();
    } else {
      BreadButton();
    }
  }

  const GuestManager* guest = _guest.Get();
  if (guest == nullptr || !guest->GSGimmickLid()) return;
  if (input->PointerHeld()) {
    // A drag on the pause menu or the result never moves a lid under it.
    if (CounterTakesInput(GetWorld())) SpeedCastRay();
    return;
  }
  if (input->PointerWentUp() && _touchTopping) {
    _touchTopping = false;
    if (_selectTopping.Get() != nullptr) StartSequence("IngredientManager.DropLid", DropLid(_selectTopping));
    _selectTopping = {};
  }
}

void IngredientManager::SpeedCastRay() {
  const engine::Input* input = GetWorld().GetServices().input;
  engine::Camera* camera = _Camera.Get();
  engine::PhysicsWorld* physics = GetWorld().GetServices().physics;
  if (input == nullptr || camera == nullptr || physics == nullptr) return;
  _MousePosition = input->PointerPosition();
  _MousePosition = camera->ScreenToWorld(_MousePosition);
  // A lid in hand stays in hand however fast the finger moves.
  if (engine::Node* held = _touchTopping ? _selectTopping.Get() : nullptr) {
    held->SetWorldPosition(_MousePosition);
    return;
  }
  // The cast runs along the unturned manager's forward axis, which in 2D is no direction at
  // all: what it finds is whatever lies under the point.
  engine::Collider2D* hit = physics->OverlapPoint(_MousePosition);
  if (hit == nullptr || hit->GetNode().tag != "Ingredient") return;
  engine::Node* lid = hit->GetNode().Parent();
  if (lid == nullptr) return;
  lid->SetWorldPosition(_MousePosition);
  _selectTopping = lid->Ref();
  _touchTopping = true;
}

engine::Sequence IngredientManager::DropLid(engine::NodeRef lidRef) {
  engine::Node* lid = lidRef.Get();
  if (lid == nullptr) co_return;
  auto* image = lid->GetComponent<engine::Image>();
  engine::Node* grip = lid->Child(0);
  const engine::Color ink = image != nullptr ? image->GetColor() : engine::Color{};
  const engine::Vec2 scale = lid->LocalScale();
  const auto takePresses = [&](bool on) {
    if (image != nullptr) image->SetRaycastTarget(on);
    if (grip != nullptr) grip->SetActive(on);
  };
  takePresses(false);
  const engine::Vec2 from = lid->WorldPosition();
  for (float t = 0.0f; t < kLidDropTime; t += DeltaTime()) {
    if (lid = lidRef.Get(); lid == nullptr) co_return;
    const float k = t / kLidDropTime;
    lid->SetWorldPosition({from.x, from.y - kLidDropFall * k * k});
    lid->SetLocalScale({scale.x * (1.0f - 0.4f * k), scale.y * (1.0f - 0.4f * k)});
    if (image != nullptr) {
      engine::Color c = ink;
      c.a = static_cast<std::uint8_t>(static_cast<float>(ink.a) * (1.0f - k));
      image->SetColor(c);
    }
    co_await engine::NextFrame();
  }
  if (lid = lidRef.Get(); lid == nullptr) co_return;
  takePresses(true);
  if (image != nullptr) image->SetColor(ink);
  lid->SetLocalScale(scale);
  lid->SetWorldPosition({0.0f, 0.0f});
  lid->SetActive(false);
}

// Call this after the top bun is dropped, which still needs the old height and layer.
void IngredientManager::ResetAssemblyPos() {
  _assemblyUpPos = kResetUpPos;
  _assemblyOrderLayer = 1;
  _textObj = {};
  _textNumber = {};
}

void IngredientManager::ToppingButton(DataCollection::EIngredientNumber topping) {
  if (!TakesPresses()) return;
  if (AssemblyCreate* create = _assemblyCreate.Get())
    create->AssemblyChildCreate(topping, _assemblyGravity, _assemblyUpPos, _assemblyOrderLayer);
  _assemblyUpPos += _assemlbyUp;
  _assemblyOrderLayer += 1;
  const auto kind = static_cast<std::size_t>(static_cast<int>(topping) - kFirstTopping);
  if (engine::Node* label = _textObj[kind].Get()) {
    _textNumber[kind] -= 1;
    ShowCountLeft(label, _textNumber[kind]);
  }
}

void IngredientManager::GimmickButton(DataCollection::EIngredientNumber topping) {
  if (!TakesPresses()) return;
  ToppingButton(topping);
  // Bound by name, the press cannot say which decoy it was: one of this topping goes. The row's
  // own barrels live under another parent.
  engine::Node* gimmick = _gimmickObj.Get();
  if (engine::Node* decoy = gimmick != nullptr ? gimmick->FindChild(Ingredient(topping).name) : nullptr)
    SpendDecoy(*decoy);
}

void IngredientManager::DecoyPressed(engine::Node& decoy) {
  const int kind = ToppingKindOf(decoy.name);
  if (!Playing() || !GuestAtCounter() || kind < 0) return;
  ToppingButton(static_cast<DataCollection::EIngredientNumber>(kind + kFirstTopping));
  SpendDecoy(decoy);
}

void IngredientManager::SpendDecoy(engine::Node& decoy) {
  if (!decoy.ActiveSelf() || decoy.Parent() != _gimmickObj.Get()) return;
  decoy.SetActive(false);
  decoy.SetParent(_gimmickEmpty.Get());
}

void IngredientManager::BreadButton() {
  if (!TakesPresses()) return;
  SoundManager::GetInstance(GetWorld())->PlayEffectSound("Sound/EffectSound/bell");
  if (AssemblyCreate* create = _assemblyCreate.Get())
    create->AssemblyChildCreate(DataCollection::EIngredientNumber::BREAD, _assemblyGravity, _assemblyUpPos,
                                _assemblyOrderLayer);
  ResetAssemblyPos();
  if (IngredientRecipe* recipe = _recipe.Get()) recipe->SpeedTouchGameIngredientRecipeMove();
}

}  // namespace game
