#pragma once
// The manager singleton: the first instance of T ever created lives for the whole run and
// survives scene loads; any later instance (a manager placed in a scene loaded afterwards)
// destroys its own object at creation. GetInstance finds the manager in the loaded scenes or
// makes one. What a classic engine keeps in statics lives in World::Global, once per World.
#include <string>
#include <typeinfo>

#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace game {

// Per-run state of one manager type.
template <class T>
struct SingletonState {
  T* instance = nullptr;
  int count = 0;  // instances ever created; never goes down
};

template <class T>
class Singleton : public engine::Component {
 public:
  // The one T of this run: the stored one, else one found in the loaded scenes, else a new
  // object named after T's registered type name carrying a new T. Cost: a tree walk when none
  // is stored yet, then a hash-map find.
  static T* GetInstance(engine::World& world) {
    auto& state = world.Global<SingletonState<T>>();
    if (!state.instance) {
      world.ForEachNode([&](engine::Node& node) {
        if (state.instance || node.IsDestroyed()) return;
        if (T* found = node.GetComponent<T>()) {
          // A doomed duplicate is not the manager.
          if (found->Lifecycle().created && found->index != 0) return;
          state.instance = found;
        }
      });
    }
    if (!state.instance) {
      engine::Node& node = world.CreateNode(TypeName(world));
      T& made = node.AddComponent<T>();
      // Its creation step has claimed it; this covers a T whose creation has not run yet.
      if (!state.instance) state.instance = &made;
    }
    return state.instance;
  }

  // The stored instance (nullptr when none yet).
  static T* Create(engine::World& world) { return world.Global<SingletonState<T>>().instance; }

  // This instance's creation number (0 for the one that lives).
  int index = 0;

  // The creation step; a manager with its own creation work overrides OnCreate and calls this
  // first. A duplicate destroys its object here; the override still runs on it afterwards.
  void OnCreate() override {
    engine::World& world = GetWorld();
    auto& state = world.Global<SingletonState<T>>();
    index = state.count;
    ++state.count;
    if (index != 0) {
      GetNode().Destroy();
      return;
    }
    // The first one created is the manager, even if a search had picked a not-yet-created one.
    state.instance = static_cast<T*>(this);
    world.KeepAcrossLoads(GetNode());
  }

  void OnDestroy() override {
    auto& state = GetWorld().template Global<SingletonState<T>>();
    if (state.instance == static_cast<T*>(this)) state.instance = nullptr;
  }

  // True on a duplicate that is about to go: derived creation work should stop early.
  [[nodiscard]] bool IsDuplicate() const { return index != 0; }

 private:
  static std::string TypeName(engine::World& world) {
    if (const engine::TypeInfo* info = world.Registry().Find(typeid(T))) return info->name;
    return std::string(T::kTypeName);
  }
};

}  // namespace game
