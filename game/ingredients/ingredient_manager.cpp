#include "game/ingredients/ingredient_manager.h"

#include <string>

#include "engine/draw/camera.h"
#include "engine/draw/sprite_renderer.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/core/stage_manager.h"
#include "game/guests/guest_manager.h"
#include "game/ingredients/assembly_create.h"
#include "game/ingredients/counter_keys.h"
#include "game/ingredients/ingredient_names.h"
#include "game/ingredients/ingredient_recipe.h"
#include "game/ingredients/scene_lookup.h"
#include "game/pad/pad_layout.h"
#include "game/shell/sound_manager.h"

namespace game {

namespace {

using Op = IngredientManager::ButtonOperation;
// By ingredient number; 0 (bread) and 13 (bottom bun) have no topping operation.
constexpr std::array<Op, DataCollection::kIngredientCount> kPlain = {nullptr,
                                                                     &IngredientManager::LettuceButton,
                                                                     &IngredientManager::PattyButton,
                                                                     &IngredientManager::BBQ_SauceButton,
                                                                     &IngredientManager::CheeseButton,
                                                                     &IngredientManager::EggButton,
                                                                     &IngredientManager::BaconButton,
                                                                     &IngredientManager::KetchupButton,
                                                                     &IngredientManager::MustardButton,
                                                                     &IngredientManager::MayonnaiseButton,
                                                                     &IngredientManager::OnionButton,
                                                                     &IngredientManager::TomatoButton,
                                                                     &IngredientManager::CucumberpngButton,
                                                                     nullptr};
constexpr std::array<Op, DataCollection::kIngredientCount> kGimmick = {nullptr,
                                                                       &IngredientManager::LettuceGimmickButton,
                                                                       &IngredientManager::PattyGimmickButton,
                                                                       &IngredientManager::BBQ_SauceGimmickButton,
                                                                       &IngredientManager::CheeseGimmickButton,
                                                                       &IngredientManager::EggGimmickButton,
                                                                       &IngredientManager::BaconGimmickButton,
                                                                       &IngredientManager::KetchupGimmickButton,
                                                                       &IngredientManager::MustardGimmickButton,
                                                                       &IngredientManager::MayonnaiseGimmickButton,
                                                                       &IngredientManager::OnionGimmickButton,
                                                                       &IngredientManager::TomatoGimmickButton,
                                                                       &IngredientManager::CucumberpngGimmickButton,
                                                                       nullptr};

Op Lookup(const std::array<Op, DataCollection::kIngredientCount>& table, int n) {
  return n >= 0 && n < DataCollection::kIngredientCount ? table[static_cast<std::size_t>(n)] : nullptr;
}

engine::NodeRef FindNode(const engine::World& world, std::string_view name) { return RefToNode(world.Find(name)); }

}  // namespace

IngredientManager::ButtonOperation IngredientManager::PlainOperation(int ingredientNumber) {
  return Lookup(kPlain, ingredientNumber);
}
IngredientManager::ButtonOperation IngredientManager::GimmickOperation(int ingredientNumber) {
  return Lookup(kGimmick, ingredientNumber);
}

void IngredientManager::OnCreate() {
  engine::World& world = GetWorld();
  _Camera = FindComponentOn<engine::Camera>(world, "Main Camera");
  _recipe = FindComponentOn<IngredientRecipe>(world, "IngredientRecipe");
  _guest = FindComponentOn<GuestManager>(world, "GuestManager");
  _assemblyCreate = FindComponentOn<AssemblyCreate>(world, "AssemblyManager");
  _assemblyOrderLayer = 1;
  _assemlbyUp = 0.15f;
  _assemblyGravity = 0.5f;
  _assemblyUpPos = kFirstStageUpPos;
  _textObj = {};
  _textNumber = {};
  _gimmickObj = FindNode(world, "GimmickUIBarrelCanvas");
  _gimmickEmpty = FindNode(world, "GimmickEmpty");

  // A bread button the scene leaves unbound is bound here, so a press is never counted twice.
  if (engine::Node* bread = world.FindPath(kBreadButtonPath))
    if (auto* button = bread->GetComponent<engine::Button>(); button != nullptr && button->Calls().empty()) {
      engine::ComponentRef<IngredientManager> self = RefTo(this);
      button->AddListener([self] {
        if (IngredientManager* manager = self.Get()) manager->BreadButton();
      });
    }
}

bool IngredientManager::Playing() const {
  return GameManager::GetInstance(GetWorld())->_gameMode == DataCollection::EGameMode::SPEEDTOUCHGAME;
}

bool IngredientManager::GuestAtCounter() const {
  const GuestManager* guest = _guest.Get();
  return guest != nullptr && guest->_nowGuest;
}

void IngredientManager::OnFixedStep() {
  if (!Playing()) return;
  StageManager* stage = StageManager::GetInstance(GetWorld());
  GameManager* game = GameManager::GetInstance(GetWorld());
  if (stage->_nowGuest == stage->_maxGuest && !game->_gameOver) game->_gameOver = true;
}

void IngredientManager::OnFrame() {
  if (!Playing()) return;
  const engine::Input* input = GetWorld().GetServices().input;
  if (input == nullptr) return;

  if (input->KeyWentDown(engine::keys::kP))
    if (engine::Node* map = GetWorld().FindPath("BackGround/map"))
      if (auto* sprite = map->GetComponent<engine::SpriteRenderer>())
        sprite->SetImage("Images/Background/IngameMap/bg1");

  // Desktop: Space or Enter (or the pad's bun button) presses the bread button (through it, so a
  // hidden one stays dead); under a first-time hint it only closes the hint, and under the pause
  // menu it does nothing.
  if ((input->KeyWentDown(engine::keys::kSpace) || input->KeyWentDown(engine::keys::kReturn) ||
       PadAsks(*input, PadAction::Bun)) &&
      CounterKeysAct(GetWorld())) {
    engine::Node* bread = GetWorld().FindPath(kBreadButtonPath);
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
    SpeedCastRay();
    return;
  }
  if (input->PointerWentUp() && _touchTopping) {
    _touchTopping = false;
    if (engine::Node* lid = _selectTopping.Get()) {
      lid->SetWorldPosition({0.0f, 0.0f});
      lid->SetActive(false);
    }
  }
}

void IngredientManager::SpeedCastRay() {
  const engine::Input* input = GetWorld().GetServices().input;
  engine::Camera* camera = _Camera.Get();
  engine::PhysicsWorld* physics = GetWorld().GetServices().physics;
  if (input == nullptr || camera == nullptr || physics == nullptr) return;
  _MousePosition = input->PointerPosition();
  _MousePosition = camera->ScreenToWorld(_MousePosition);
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

void IngredientManager::ResetAssemblyPos() {
  _assemblyUpPos = kResetUpPos;
  _assemblyOrderLayer = 1;
  _textObj = {};
  _textNumber = {};
}

void IngredientManager::ToppingButton(DataCollection::EIngredientNumber topping) {
  if (!Playing() || !GuestAtCounter()) return;
  const int n = static_cast<int>(topping);
  if (AssemblyCreate* create = _assemblyCreate.Get())
    create->AssemblyChildCreate(kIngredientNames[static_cast<std::size_t>(n)], _assemblyGravity, _assemblyUpPos,
                                _assemblyOrderLayer, n);
  _assemblyUpPos += _assemlbyUp;
  _assemblyOrderLayer += 1;
  const auto kind = static_cast<std::size_t>(n - 1);
  if (engine::Node* label = _textObj[kind].Get()) {
    _textNumber[kind] -= 1;
    if (auto* text = label->GetComponent<engine::Text>()) text->SetText(std::to_string(_textNumber[kind]));
  }
}

void IngredientManager::GimmickButton(DataCollection::EIngredientNumber topping) {
  if (!Playing() || !GuestAtCounter()) return;
  ToppingButton(topping);
  engine::Node* gimmick = _gimmickObj.Get();
  engine::Node* empty = _gimmickEmpty.Get();
  if (gimmick == nullptr) return;
  // One decoy of this topping goes per press; the row's own barrels live under another parent.
  engine::Node* decoy = gimmick->FindChild(kIngredientNames[static_cast<std::size_t>(topping)]);
  if (decoy == nullptr || !decoy->ActiveSelf()) return;
  decoy->SetActive(false);
  decoy->SetParent(empty);
}

void IngredientManager::BreadButton() {
  if (!Playing() || !GuestAtCounter()) return;
  SoundManager::GetInstance(GetWorld())->PlayEffectSound("Sound/EffectSound/bell", false, false);
  if (AssemblyCreate* create = _assemblyCreate.Get())
    create->AssemblyChildCreate("Bread", _assemblyGravity, _assemblyUpPos, _assemblyOrderLayer, 0);
  ResetAssemblyPos();
  if (IngredientRecipe* recipe = _recipe.Get()) recipe->SpeedTouchGameIngredientRecipeMove();
}

}  // namespace game
