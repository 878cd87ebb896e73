#pragma once
// The one place that states when component callbacks run. World::RunFrame and
// Node::SetActive follow this order; tests/engine/lifecycle_test.cpp pins it down.
//
// When a node becomes active in the hierarchy (scene load, instantiation, SetActive(true), or
// being moved under an active parent), for each node of its subtree in tree order and each of
// its enabled components in order:
//   OnCreate   once in the component's life, the first time its node is active
//   OnEnable   every time it becomes active and enabled
// When it becomes inactive (or the component is disabled):
//   OnDisable  and every timed sequence the node's components started ends for good
// Destroying a node takes effect at the tree-change point: OnDisable (if enabled), OnDestroy.
//
// One frame, in order:
//   1. input       events of this frame are read (pointer down/up, keys)
//   2. clock       frame time is taken and scaled; the fixed-step accumulator fills
//   3. scene load  a load asked for on an earlier frame replaces the loaded scenes now
//   4. first frame OnFirstFrame for every active, enabled component that has not had it
//   5. fixed steps OnFixedStep, then the physics step, as many times as the accumulator holds
//                  0.02 s (zero times when the time scale is 0)
//   6. ui events   buttons and scroll bars react to the pointer; their operations run
//   7. per frame   OnFrame
//   8. sequences   timed sequences whose waits are over are resumed
//   9. late frame  OnLateFrame (cameras and canvases settle their layout here)
//  10. tree change destroyed nodes are freed
//  11. drawing     (skipped when drawing is off, and in a window for a frame already late)
//
// Only components that have had OnFirstFrame get OnFixedStep and OnFrame, so a component made
// during a frame starts on the next one. Components are walked in tree order from a snapshot,
// so objects created while walking join on the next frame.

namespace engine {

enum class FramePhase {
  Input,
  Clock,
  SceneLoad,
  FirstFrame,
  FixedSteps,
  UiEvents,
  PerFrame,
  Sequences,
  LateFrame,
  TreeChange,
  Drawing
};

}  // namespace engine
