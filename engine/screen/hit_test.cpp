// Drawing's pointer side: which graphic a screen point meets, where a node shows on screen, and
// what a tap could reach. Every hit test places the canvases and puts them in order again from
// the live scene, so taps between frames and two taps within one frame see every change; what
// stays cheap is that a canvas already in place and an unchanged order are only compared.
#include <algorithm>

#include "engine/draw/camera.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/screen/drawing.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"

namespace engine {

void Drawing::UiEvents() {
  Input* input = world_.GetServices().input;
  if (input == nullptr || (!input->PointerWentDown() && !input->PointerWentUp() && !input->PointerHeld())) return;
  pointer_.Update(*this, *input);
}

void Drawing::SortHitOrder() {
  // Topmost first: overlay canvases by sorting order, then later cameras, higher layers and
  // orders, later in the tree; within a canvas the last drawn. The ranks are read afresh (a
  // sorting order or a camera's depth may have changed), the sort runs only when one of them
  // did. Canvases are listed in tree order, so their index stands for their tree number.
  hitRanksNow_.clear();
  for (std::uint32_t i = 0; i < canvases_.size(); ++i) {
    const CanvasEntry& e = canvases_[i];
    if (e.camera == nullptr) continue;
    const bool overlay = e.canvas->Mode() == Canvas::RenderMode::Overlay;
    hitRanksNow_.push_back(HitRank{i, overlay, overlay ? 0 : CameraRank(e.camera), overlay ? 0 : e.canvas->LayerIndex(),
                                   e.canvas->SortingOrder()});
  }
  if (hitRanksNow_ == hitRanksSorted_) return;
  hitRanksSorted_ = hitRanksNow_;
  hitOrder_ = hitRanksNow_;
  std::sort(hitOrder_.begin(), hitOrder_.end(), [](const HitRank& a, const HitRank& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.camera != b.camera) return a.camera > b.camera;
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    return a.canvas > b.canvas;
  });
}

Graphic* Drawing::HitGraphic(Vec2 screenPx) {
  PrepareCanvases();
  SortHitOrder();
  const Camera* mapped = nullptr;
  ScreenMapping mapping;
  for (const HitRank& rank : hitOrder_) {
    const CanvasEntry& e = canvases_[rank.canvas];
    if (e.camera != mapped) {  // canvases of one camera mostly come together
      mapped = e.camera;
      mapping = e.camera->Mapping();
    }
    if (!mapping.InViewport(screenPx)) continue;
    for (std::uint32_t i = e.endGraphic; i > e.firstGraphic; --i) {
      Graphic* g = graphics_[i - 1];
      if (!g->RaycastTarget() || !g->Contains(screenPx, mapping)) continue;
      if (const RectMask* mask = graphicMasks_[i - 1])
        if (const auto w = mask->ScreenRect(mapping);
            w && (screenPx.x < w->x || screenPx.y < w->y || screenPx.x > w->x + w->w || screenPx.y > w->y + w->h))
          continue;
      return g;
    }
  }
  return nullptr;
}

Node* Drawing::HitTest(Vec2 screenPx) {
  Graphic* g = HitGraphic(screenPx);
  return g ? &g->GetNode() : nullptr;
}

std::optional<Vec2> Drawing::ScreenPointOf(const Node& node) {
  const Camera* camera = nullptr;
  Vec2 world = node.WorldPosition();
  if (Canvas* canvas = Canvas::Of(node)) {
    canvas->Place();
    camera = canvas->GetCamera();
    if (const auto* rect = node.GetComponent<RectTransform>()) {
      const NodeRect r = rect->LocalRect();
      world = node.WorldMatrix().Apply({r.x + 0.5f * r.w, r.y + 0.5f * r.h});
    }
  } else {
    camera = MainCamera();
  }
  if (camera == nullptr) return std::nullopt;
  const ScreenMapping mapping = camera->Mapping();
  const Vec2 screen = mapping.ToScreen(world);
  if (!mapping.InViewport(screen)) return std::nullopt;
  return screen;
}

std::vector<Button*> Drawing::ShownButtons() {
  EnsureLists();
  std::vector<Button*> shown;
  for (Button* b : buttons_)
    if (b->Interactable() && ScreenPointOf(b->GetNode())) shown.push_back(b);
  return shown;
}

namespace {

RectF Intersect(const RectF& a, const RectF& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return RectF{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

std::optional<RectF> Drawing::VisibleRectOf(const Node& node) {
  Canvas* canvas = Canvas::Of(node);
  const auto* rect = node.GetComponent<RectTransform>();
  if (canvas == nullptr || rect == nullptr) return std::nullopt;
  canvas->Place();
  const Camera* camera = canvas->GetCamera();
  if (camera == nullptr || !camera->IsActiveAndEnabled()) return std::nullopt;
  const ScreenMapping mapping = camera->Mapping();
  const auto corners = rect->WorldCorners();
  Vec2 lo = mapping.ToScreen(corners[0]), hi = lo;
  for (const Vec2& c : corners) {
    const Vec2 p = mapping.ToScreen(c);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  RectF shown = Intersect(RectF{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, mapping.viewport);
  // Only the nearest mask above counts, as in drawing.
  for (const Node* up = node.Parent(); up != nullptr; up = up->Parent()) {
    const auto* mask = up->GetComponent<RectMask>();
    if (mask == nullptr || !mask->IsActiveAndEnabled()) continue;
    if (const auto window = mask->ScreenRect(mapping)) shown = Intersect(shown, *window);
    break;
  }
  if (shown.w <= 0.0f || shown.h <= 0.0f) return std::nullopt;
  return shown;
}

std::vector<Drawing::TapTarget> Drawing::TapTargets() {
  EnsureLists();
  std::vector<TapTarget> reachable;
  const auto consider = [&](DrawPart& part, Button* button, Scrollbar* bar) {
    if (!part.IsActiveAndEnabled()) return;
    const auto shown = VisibleRectOf(part.GetNode());
    if (!shown) return;
    const Vec2 middle{shown->x + 0.5f * shown->w, shown->y + 0.5f * shown->h};
    const UiPointer::Target hit = UiPointer::Route(HitGraphic(middle));
    if (hit.button == button && hit.scrollbar == bar) reachable.push_back(TapTarget{button, bar, *shown});
  };
  // HitGraphic may rebuild the lists; walk copies.
  const std::vector<Button*> buttons = buttons_;
  const std::vector<Scrollbar*> bars = scrollbars_;
  for (Button* b : buttons)
    if (b->Interactable()) consider(*b, b, nullptr);
  for (Scrollbar* s : bars)
    if (s->Interactable()) consider(*s, nullptr, s);
  return reachable;
}

}  // namespace engine
