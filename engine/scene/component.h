#pragma once
// Base of everything that lives on a Node and takes part in the frame: game behaviour and the
// engine's own parts (sprites, bodies, texts, buttons, ...). The callbacks and their order are
// written down once, in lifecycle.h. A component belongs to one node for its whole life.
#include <string>
#include <string_view>
#include <vector>

#include "engine/sequence/sequence.h"
#include "engine/sequence/sequence_scheduler.h"

namespace engine {

class Node;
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
  [[nodiscard]] bool IsActiveAndEnabled() const;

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
  void Bind(Node* node, const TypeInfo* type) {
    node_ = node;
    type_ = type;
  }

 private:
  Node* node_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  State state_;
};

}  // namespace engine
