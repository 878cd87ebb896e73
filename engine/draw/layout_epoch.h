#pragma once
// When a canvas's fit or a rectangle's size was last worked out. Those values are asked for
// many times a frame (every rectangle's late frame, hit tests, drawing) and change rarely, so
// they are kept and worked out again only in a new epoch. The epoch moves on with everything
// they read: a tree change (parents, components, activity, a camera going off or away), a new
// round of the world's lists (a canvas looks its camera up again then), a layout field set
// through code (anchors, size, reference resolution, viewport, a forgotten or destroyed camera)
// and the screen size. Scene files set fields before their component joins a node, so loading
// needs no notice.
// Cost: a few loads and compares per query; a new epoch costs each value one fresh working out.
#include <atomic>
#include <cstdint>

#include "engine/draw/draw_surface.h"
#include "engine/render/screen_geometry.h"
#include "engine/scene/world.h"

namespace engine {

struct LayoutEpoch {
  const World* world = nullptr;
  std::uint64_t treeChanges = 0;
  std::uint64_t listRound = 0;
  std::uint64_t fieldChanges = 0;
  PixelSize screen;

  constexpr bool operator==(const LayoutEpoch&) const = default;
  // False for a node without a world, and before the world's first lists (a canvas tries
  // again for a camera at every ask then): such values are worked out every time.
  [[nodiscard]] bool Lasting() const { return world != nullptr && listRound != 0; }

  [[nodiscard]] static LayoutEpoch Now(const World* world) {
    if (world == nullptr) return {};
    const DrawSurface* surface = world->GetServices().surface;
    return {world, world->ChangeCount(), world->TreeVersion(), fieldChanges_.load(std::memory_order_relaxed),
            surface != nullptr ? surface->ScreenSize() : DrawSurface::kDefaultScreenSize};
  }
  // Every code path that changes a layout field calls this: kept layouts are worked out again.
  static void FieldChanged() { fieldChanges_.fetch_add(1, std::memory_order_relaxed); }

 private:
  static inline std::atomic<std::uint64_t> fieldChanges_{0};
};

}  // namespace engine
