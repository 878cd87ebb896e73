#pragma once
// Lookups the ingredient and order components share: a component on a named scene object, held
// as a weak reference so a stale cache after a scene change reads as missing.
#include <string_view>

#include "engine/scene/node.h"
#include "engine/scene/node_ref.h"
#include "engine/scene/world.h"
#include "game/core/shared_lookups.h"

namespace game {

// The barrel row: child 0 is not a barrel, then one barrel per ingredient, each with an open
// button (its picture inside) and a closed cover.
BUNSTACK_SCENE_LOOKUP(kBarrelRow, kInGame, "IngredientUICanvas/IngredientUiButton");
BUNSTACK_SCENE_LOOKUP(kFirstBarrel, kInGame, "IngredientUICanvas/IngredientUiButton/Lettuce", 1);
BUNSTACK_SCENE_LOOKUP(kLastBarrel, kInGame, "IngredientUICanvas/IngredientUiButton/Cucumberpng", 12);
BUNSTACK_SCENE_LOOKUP(kBarrelOpen, kInGame, "IngredientUICanvas/IngredientUiButton/Lettuce/Open");
BUNSTACK_SCENE_LOOKUP(kBarrelPicture, kInGame, "IngredientUICanvas/IngredientUiButton/Lettuce/Open/Image");
BUNSTACK_SCENE_LOOKUP(kBarrelClosed, kInGame, "IngredientUICanvas/IngredientUiButton/Lettuce/Close");
// A lid slot per barrel position; its closed lid holds the grip first.
BUNSTACK_SCENE_LOOKUP(kFirstLidSlot, kInGame, "GimmickUIBarrelCanvas_2/Lid_0", 0);
BUNSTACK_SCENE_LOOKUP(kLid, kInGame, "GimmickUIBarrelCanvas_2/Lid_0/Close");
BUNSTACK_SCENE_LOOKUP(kLastLid, kInGame, "GimmickUIBarrelCanvas_2/Lid_2/Close");
BUNSTACK_SCENE_LOOKUP(kLidGrip0, kInGame, "GimmickUIBarrelCanvas_2/Lid_0/Close/Grip", 0);
BUNSTACK_SCENE_LOOKUP(kLidGrip1, kInGame, "GimmickUIBarrelCanvas_2/Lid_1/Close/Grip", 0);
BUNSTACK_SCENE_LOOKUP(kLidGrip2, kInGame, "GimmickUIBarrelCanvas_2/Lid_2/Close/Grip", 0);

template <class T>
[[nodiscard]] engine::ComponentRef<T> RefTo(T* component) {
  if (component == nullptr) return {};
  return engine::ComponentRef<T>(component, component->GetNode().LifeToken());
}

template <class T>
[[nodiscard]] engine::ComponentRef<T> FindComponentOn(const engine::World& world, std::string_view objectName) {
  engine::Node* node = world.Find(objectName);
  return node != nullptr ? RefTo(node->GetComponent<T>()) : engine::ComponentRef<T>{};
}

// The component on the object a recorded lookup names.
template <class T>
[[nodiscard]] engine::ComponentRef<T> FindComponentOn(const engine::World& world, const SceneLookup& object) {
  return FindComponentOn<T>(world, object.Name());
}

[[nodiscard]] inline engine::NodeRef RefToNode(engine::Node* node) {
  return node != nullptr ? node->Ref() : engine::NodeRef{};
}

}  // namespace game
