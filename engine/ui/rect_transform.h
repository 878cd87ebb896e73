#pragma once
// The rectangle of a UI node, anchored in its parent's rectangle (or, for a canvas's direct
// children, in the canvas's). Units are the canvas's reference units, y up.
//
// The node's local position is the authoritative place of this rectangle's pivot, relative to
// the parent's pivot, so code that moves a UI node with SetLocalPosition or SetWorldPosition
// just works. When the node is first active the local position is set from "anchoredPosition"
// and the anchors; when the parent's size changes later (a new screen shape, a resized panel)
// the node moves with its anchors.
//
// Scene file fields: "anchorMin", "anchorMax" ([0.5, 0.5] each: 0..1 of the parent's rectangle),
// "pivot" ([0.5, 0.5]), "sizeDelta" ([100, 100]: size beyond the anchors' span),
// "anchoredPosition" ([0, 0]: pivot offset from the anchor reference point).
// Cost: the size, the parent's rectangle and the anchor reference point are kept for the layout
// epoch (layout_epoch.h), so a query is a few compares; in a new epoch each rectangle works
// them out again once, from its parent's kept ones (a few multiplications), and looks its
// parent up again only when the parent or the components changed.
#include <array>
#include <cstdint>

#include "engine/core/vec2.h"
#include "engine/draw/layout_epoch.h"
#include "engine/draw/quad_painter.h"
#include "engine/scene/component.h"
#include "engine/scene/node_ref.h"

namespace engine {

class Canvas;
class Node;
class TypeRegistry;

class RectTransform : public Component {
 public:
  [[nodiscard]] Vec2 AnchorMin() const { return anchorMin_; }
  [[nodiscard]] Vec2 AnchorMax() const { return anchorMax_; }
  [[nodiscard]] Vec2 Pivot() const { return pivot_; }
  [[nodiscard]] Vec2 SizeDelta() const { return sizeDelta_; }
  // These keep the anchored position, so the rectangle follows its new anchors or pivot.
  void SetAnchorMin(Vec2 anchor) { SetAnchors(anchor, anchorMax_); }
  void SetAnchorMax(Vec2 anchor) { SetAnchors(anchorMin_, anchor); }
  void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
  void SetSizeDelta(Vec2 sizeDelta);

  // The pivot's offset from the anchor reference point in the parent (from the local position).
  [[nodiscard]] Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);

  // (anchorMax - anchorMin) * parent size + sizeDelta.
  [[nodiscard]] Vec2 Size() const;
  // The rectangle in the node's own space, relative to its pivot.
  [[nodiscard]] NodeRect LocalRect() const;
  // Corners in world space: bottom left, top left, top right, bottom right.
  [[nodiscard]] std::array<Vec2, 4> WorldCorners() const;

  void OnCreate() override;
  void OnLateFrame() override;

 private:
  friend void RegisterUiTypes(TypeRegistry& registry);
  struct ParentRect {
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
  };
  // The parent's rectangle (with the anchor reference point in it) and this size, each kept
  // and worked out on the first ask when it no longer holds, as an uncached query would, so
  // canvases are asked for their fit at the same moments.
  [[nodiscard]] LayoutEpoch Now() const { return LayoutEpoch::Now(GetNode().GetWorld()); }
  [[nodiscard]] const ParentRect& Parent(const LayoutEpoch& now) const;
  [[nodiscard]] Vec2 Size(const LayoutEpoch& now) const;
  // A kept value holds for the layout epoch it was worked out in. One that hangs from a canvas
  // also holds in a later epoch while no layout field and not the screen changed, nothing
  // changed in the canvas node's subtree (parents, components: all the value hangs on lies
  // there) and the canvas has the same size: the tree changes on most frames, elsewhere.
  struct Kept {
    LayoutEpoch at;
    ComponentRef<const Canvas> canvas;  // the canvas it hangs from; none: only `at` holds
    std::uint64_t canvasTree = 0;       // the canvas node's subtree version then
    Vec2 canvasSize;                    // and the canvas's size
  };
  [[nodiscard]] static bool StillHolds(Kept& kept, const LayoutEpoch& now);
  static void Keep(Kept& kept, const LayoutEpoch& now, const Canvas* canvas, Vec2 canvasSize);
  static void Keep(Kept& kept, const LayoutEpoch& now, const Kept& from);
  // Looks up the canvases and parent rectangle again after the tree changed.
  void Refresh() const;
  void LookUpNeighbours() const;
  // Where the pivot sits, relative to the parent's pivot, when anchoredPosition is zero.
  [[nodiscard]] static Vec2 AnchorReference(const ParentRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100.0f, 100.0f};
  Vec2 anchoredPosition_{};  // as loaded; kept up to date at late frame so copies land right

  Vec2 laidOutParentSize_{};
  mutable Kept parentKept_;  // for parent_ and reference_
  mutable ParentRect parent_;
  mutable Vec2 reference_{};  // AnchorReference(parent_, anchorMin_, anchorMax_, pivot_)
  mutable Kept sizeKept_;
  mutable Vec2 size_{};
  mutable const Node* cachedParent_ = nullptr;
  mutable std::size_t cachedOwnCount_ = 0;     // components on this node when cached
  mutable std::size_t cachedParentCount_ = 0;  // and on the parent
  mutable const RectTransform* parentRect_ = nullptr;
  mutable const Canvas* parentCanvas_ = nullptr;
  mutable const Canvas* ownCanvas_ = nullptr;
};

}  // namespace engine
