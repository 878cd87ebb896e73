#include "engine/ui/rect_transform.h"

#include <cstdint>

#include "engine/core/bit_cast.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"

namespace engine {

inline void RectTransform::Refresh() const {
  // The lookups depend on the parent and on the components of this node and the parent, and
  // components only ever join a node (they leave with it): the counts tell of any change.
  // Asked at every size query, so the check is kept small and the lookups out of line.
  const Node* parent = GetNode().Parent();
  if (parent == cachedParent_ && GetNode().Components().size() == cachedOwnCount_ &&
      (parent ? parent->Components().size() : 0) == cachedParentCount_)
    return;
  LookUpNeighbours();
}

void RectTransform::LookUpNeighbours() const {
  const Node* parent = GetNode().Parent();
  cachedParent_ = parent;
  cachedOwnCount_ = GetNode().Components().size();
  cachedParentCount_ = parent ? parent->Components().size() : 0;
  ownCanvas_ = GetNode().GetComponent<Canvas>();
  parentCanvas_ = parent ? parent->GetComponent<Canvas>() : nullptr;
  parentRect_ = parent && !parentCanvas_ ? parent->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::StillHolds(Kept& kept, const LayoutEpoch& now) {
  if (!now.Lasting()) return false;
  if (now == kept.at) return true;
  const Canvas* canvas = kept.canvas.Get();
  if (canvas == nullptr || now.world != kept.at.world || now.fieldChanges != kept.at.fieldChanges ||
      now.screen != kept.at.screen || canvas->GetNode().SubtreeVersion() != kept.canvasTree)
    return false;
  // Bit for bit: a zero's sign carries into the positions.
  const Vec2 size = canvas->CurrentFit(now).size;
  if (BitCast<std::uint64_t>(size) != BitCast<std::uint64_t>(kept.canvasSize)) return false;
  kept.at = now;
  return true;
}

void RectTransform::Keep(Kept& kept, const LayoutEpoch& now, const Canvas* canvas, Vec2 canvasSize) {
  kept.at = now;
  kept.canvas = canvas != nullptr ? ComponentRef<const Canvas>(canvas, canvas->GetNode().LifeToken())
                                  : ComponentRef<const Canvas>();
  kept.canvasTree = canvas != nullptr ? canvas->GetNode().SubtreeVersion() : 0;
  kept.canvasSize = canvasSize;
}

void RectTransform::Keep(Kept& kept, const LayoutEpoch& now, const Kept& from) {
  Keep(kept, now, from.canvas.Get(), from.canvasSize);
}

const RectTransform::ParentRect& RectTransform::Parent(const LayoutEpoch& now) const {
  if (StillHolds(parentKept_, now)) return parent_;
  Refresh();
  if (parentCanvas_) {
    parent_ = {parentCanvas_->Size(), {0.5f, 0.5f}};
    Keep(parentKept_, now, parentCanvas_, parent_.size);
  } else if (parentRect_) {
    parent_ = {parentRect_->Size(now), parentRect_->pivot_};
    Keep(parentKept_, now, parentRect_->sizeKept_);
  } else {
    parent_ = {};
    Keep(parentKept_, now, nullptr, {});
  }
  reference_ = AnchorReference(parent_, anchorMin_, anchorMax_, pivot_);
  return parent_;
}

Vec2 RectTransform::Size(const LayoutEpoch& now) const {
  if (StillHolds(sizeKept_, now)) return size_;
  Refresh();
  // The canvas's own rectangle is the canvas.
  if (ownCanvas_) {
    size_ = ownCanvas_->Size();
    Keep(sizeKept_, now, ownCanvas_, size_);
  } else {
    const Vec2 parent = Parent(now).size;
    size_ = {(anchorMax_.x - anchorMin_.x) * parent.x + sizeDelta_.x,
             (anchorMax_.y - anchorMin_.y) * parent.y + sizeDelta_.y};
    Keep(sizeKept_, now, parentKept_);
  }
  return size_;
}

Vec2 RectTransform::AnchorReference(const ParentRect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
  const Vec2 lo{(anchorMin.x - parent.pivot.x) * parent.size.x, (anchorMin.y - parent.pivot.y) * parent.size.y};
  const Vec2 hi{(anchorMax.x - parent.pivot.x) * parent.size.x, (anchorMax.y - parent.pivot.y) * parent.size.y};
  return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

Vec2 RectTransform::Size() const { return Size(Now()); }

NodeRect RectTransform::LocalRect() const {
  const Vec2 size = Size();
  const Vec2 pivot = ownCanvas_ ? Vec2{0.5f, 0.5f} : pivot_;  // Size() refreshed ownCanvas_
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
  const NodeRect r = LocalRect();
  const Affine2& m = GetNode().WorldMatrix();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h}), m.Apply({r.x + r.w, r.y})};
}

Vec2 RectTransform::AnchoredPosition() const {
  // A rectangle whose node has never been active is not placed yet: its local position says
  // nothing, the loaded value is the truth.
  if (!Created()) return anchoredPosition_;
  (void)Parent(Now());
  return GetNode().LocalPosition() - reference_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  const Vec2 parentSize = Parent(Now()).size;
  GetNode().SetLocalPosition(position + reference_);
  anchoredPosition_ = position;
  laidOutParentSize_ = parentSize;
}

void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
  // Before OnCreate the node has not been placed yet; OnCreate places it from the new anchors.
  const bool placed = Lifecycle().created;
  const Vec2 anchored = placed ? AnchoredPosition() : anchoredPosition_;
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  LayoutEpoch::FieldChanged();
  if (placed) SetAnchoredPosition(anchored);
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
  sizeDelta_ = sizeDelta;
  LayoutEpoch::FieldChanged();
}

void RectTransform::OnCreate() {
  Refresh();
  if (ownCanvas_) return;  // the canvas places its own node
  SetAnchoredPosition(anchoredPosition_);
}

void RectTransform::OnLateFrame() {
  const ParentRect parent = Parent(Now());
  if (ownCanvas_) return;
  if (parent.size != laidOutParentSize_) {
    // Keep the offset from the anchors, wherever code has moved the node since.
    const Vec2 before = AnchorReference({laidOutParentSize_, parent.pivot}, anchorMin_, anchorMax_, pivot_);
    GetNode().SetLocalPosition(GetNode().LocalPosition() + (reference_ - before));
    laidOutParentSize_ = parent.size;
  }
  anchoredPosition_ = GetNode().LocalPosition() - reference_;
}

}  // namespace engine
