#pragma once
// Base of everything that lives on a Node and takes part in the frame: game behaviour and the
// engine's own parts (sprites, bodies, texts, buttons, ...). The callbacks and their order are
// written down once, in lifecycle.h. A component belongs to one node for its whole life.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/node.h"
#include "engine/sequence/sequence.h"
#include "engine/sequence/sequence_scheduler.h"

namespace engine {

class World;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  [[nodiscard]] Node& GetNode() const { return *node_; }
  [[nodiscard]] World& GetWorld() const;
  [[nodiscard]] const TypeInfo* Type() const { return type_; }

  [[nodiscard]] bool Enabled() const { return enabled_; }
  // Turns the component's callbacks on or off (its node's activity is separate).
  void SetEnabled(bool enabled);
  // Cost: a few loads; inline, as layout and hit tests ask it of the same parts many times a frame.
  [[nodiscard]] bool IsActiveAndEnabled() const {
    return enabled_ && node_ && node_->ActiveInHierarchy() && !state_.destroyed;
  }

  // Starts a timed sequence owned by this component; it runs at once up to its first wait and
  // ends for good when this component's node goes inactive or is destroyed.
  SequenceId StartSequence(std::string debugName, Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

  // Time of the engine clock this component runs under.
  [[nodiscard]] float DeltaTime() const;
  [[nodiscard]] float FixedDeltaTime() const;

  // Lifecycle callbacks (see lifecycle.h for when each runs).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // "Type.Operation" names this component will call (buttons, scroll bars); a scene file that
  // names one the registry does not know fails to load.
  virtual void CollectOperations(std::vector<std::string>& /*out*/) const {}

  // Engine bookkeeping, driven by Node and World only.
  struct State {
    bool created = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not
    bool destroyed = false;
  };
  State& Lifecycle() { return state_; }
  [[nodiscard]] bool Created() const { return state_.created; }
  // Which per-step callbacks this component's type overrides (kCallsFixedStep, ...), so the
  // world walks only components that have work in each pass. Set when the component is made
  // through AddComponent or the type registry; anything else is walked in every pass.
  static constexpr std::uint8_t kCallsFixedStep = 1, kCallsFrame = 2, kCallsLateFrame = 4,
                                kCallsAll = kCallsFixedStep | kCallsFrame | kCallsLateFrame;
  [[nodiscard]] std::uint8_t Callbacks() const { return callbacks_; }
  void SetCallbacks(std::uint8_t mask) { callbacks_ = mask; }
  // The drawing system's role for this component (camera, sprite, graphic, ...), worked out
  // the first time the drawing lists meet it and kept for its life: a component's class never
  // changes. kUnclassified until then.
  static constexpr std::uint8_t kUnclassified = 0xFF;
  [[nodiscard]] std::uint8_t DrawRole() const { return drawRole_; }
  void SetDrawRole(std::uint8_t role) { drawRole_ = role; }
  void Bind(Node* node, const TypeInfo* type) {
    node_ = node;
    type_ = type;
  }

 private:
  Node* node_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  std::uint8_t callbacks_ = kCallsAll;
  std::uint8_t drawRole_ = kUnclassified;
  State state_;
};

namespace detail {
// True unless T (or a base between it and Component) overrides the callback; a callback T
// hides from us counts as overridden.
#define BUNSTACK_INHERITS_CALLBACK(Name)                                \
  template <class T>                                                    \
  constexpr bool Inherits##Name() {                                     \
    if constexpr (requires { &T::Name; })                               \
      return std::is_same_v<decltype(&T::Name), void (Component::*)()>; \
    else                                                                \
      return false;                                                     \
  }
BUNSTACK_INHERITS_CALLBACK(OnFixedStep)
BUNSTACK_INHERITS_CALLBACK(OnFrame)
BUNSTACK_INHERITS_CALLBACK(OnLateFrame)
#undef BUNSTACK_INHERITS_CALLBACK
}  // namespace detail

// Answers worked out once per component class and remembered: what a class is never
// changes, and working it out with casts is slow (a failed dynamic_cast walks the class chain
// comparing type names). `question` tells apart the questions asked of one class (the
// type_info of what is asked about). One small table per thread. Cost: a hash and a probe or
// two; once the table is full, further answers are simply not remembered.
class ClassMemo {
 public:
  static constexpr std::uint8_t kUnknown = 0xFF;
  [[nodiscard]] static std::uint8_t Find(const std::type_info& cls, const std::type_info& question) {
    const Slot* slots = Slots();
    for (std::size_t i = Home(cls, question), tries = 0; tries < kSlots; ++tries, i = (i + 1) % kSlots) {
      if (slots[i].cls == &cls && slots[i].question == &question) return slots[i].answer;
      if (slots[i].cls == nullptr) break;
    }
    return kUnknown;
  }
  static void Remember(const std::type_info& cls, const std::type_info& question, std::uint8_t answer) {
    Slot* slots = Slots();
    for (std::size_t i = Home(cls, question), tries = 0; tries < kSlots; ++tries, i = (i + 1) % kSlots)
      if (slots[i].cls == nullptr || (slots[i].cls == &cls && slots[i].question == &question)) {
        slots[i] = Slot{&cls, &question, answer};
        return;
      }
  }

 private:
  struct Slot {
    const std::type_info* cls;
    const std::type_info* question;
    std::uint8_t answer;
  };
  static constexpr std::size_t kSlots = 1024;
  static std::size_t Home(const std::type_info& cls, const std::type_info& question) {
    const auto a = reinterpret_cast<std::uintptr_t>(&cls), b = reinterpret_cast<std::uintptr_t>(&question);
    return ((a >> 3) ^ (a >> 11) ^ (b >> 1) ^ (b >> 9)) % kSlots;
  }
  static Slot* Slots() {
    thread_local Slot slots[kSlots];  // zero-filled: every slot empty
    return slots;
  }
};

// dynamic_cast<T*>(component), with the answer for the component's class remembered: the same
// result, at the cost of a table probe instead of a walk of the class chain. A component is
// reached through its one Component base, so whether it is a T depends on its class alone.
template <class T>
[[nodiscard]] T* ComponentCast(Component* component) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(component);
  } else {
    if (component == nullptr) return nullptr;
    const std::type_info& cls = typeid(*component);
    std::uint8_t isA = ClassMemo::Find(cls, typeid(T));
    if (isA == ClassMemo::kUnknown) {
      isA = dynamic_cast<T*>(component) != nullptr ? 1 : 0;
      ClassMemo::Remember(cls, typeid(T), isA);
    }
    return isA != 0 ? static_cast<T*>(component) : nullptr;
  }
}

// The per-step callbacks type T has work in; computed at compile time.
template <class T>
constexpr std::uint8_t CallbackMaskOf() {
  std::uint8_t mask = 0;
  if (!detail::InheritsOnFixedStep<T>()) mask |= Component::kCallsFixedStep;
  if (!detail::InheritsOnFrame<T>()) mask |= Component::kCallsFrame;
  if (!detail::InheritsOnLateFrame<T>()) mask |= Component::kCallsLateFrame;
  return mask;
}

}  // namespace engine
