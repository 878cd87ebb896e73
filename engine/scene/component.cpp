/*
 * Runs a component's callbacks when it is switched on or off, and forwards its sequence and time
 * calls to the world. GetWorld goes through the node, so those calls need a component already
 * bound to a node that is in a world.
 */
#include "engine/scene/component.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace engine {

World& Component::GetWorld() const { return *node_->GetWorld(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive node only the flag changes; no callback runs.
  if (!node_ || !node_->ActiveInHierarchy() || state_.destroyed) return;
  if (enabled && !state_.enabledCalled) {
    if (!state_.created) {
      // Set before OnCreate, so a nested SetEnabled cannot run it a second time.
      state_.created = true;
      OnCreate();
    }
    state_.enabledCalled = true;
    OnEnable();
  } else if (!enabled && state_.enabledCalled) {
    state_.enabledCalled = false;
    OnDisable();
  }
}

SequenceId Component::StartSequence(std::string debugName, Sequence sequence) {
  // A sequence on an inactive object never starts, as it could never be resumed.
  if (!node_ || !node_->ActiveInHierarchy()) return 0;
  return GetWorld().Sequences().Start(std::move(debugName), this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) { GetWorld().Sequences().Stop(id); }
void Component::StopAllSequences() { GetWorld().Sequences().StopOwnedBy(this); }

float Component::DeltaTime() const { return GetWorld().GetClock().DeltaTime(); }
float Component::FixedDeltaTime() const { return GetWorld().GetClock().FixedDeltaTime(); }

}  // namespace engine
