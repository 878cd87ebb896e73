#include "engine/ui/canvas.h"

#include <cmath>
#include <cstdint>

#include "engine/core/bit_cast.h"
#include "engine/core/log.h"
#include "engine/draw/camera.h"
#include "engine/draw/draw_surface.h"
#include "engine/draw/sorting_layers.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

namespace engine {

Canvas* Canvas::Of(const Node& node) {
  Canvas* found = nullptr;
  for (const Node* n = &node; n; n = n->Parent())
    if (Canvas* c = n->GetComponent<Canvas>(); c && c->IsActiveAndEnabled()) found = c;
  return found;
}

int Canvas::ReadLayer() const {
  layerIndex_ = SortingLayers::IndexOf(sortingLayer_);
  return layerIndex_;
}

int Canvas::ReadMode() const {
  mode_ = renderMode_ == "overlay" ? 1 : 0;
  if (renderMode_ != "overlay" && renderMode_ != "camera")
    Log::Warning("canvas render mode \"" + renderMode_ + "\" is neither \"camera\" nor \"overlay\"; using camera");
  return mode_;
}

Camera* Canvas::GetCamera() const {
  const World* world = GetNode().GetWorld();
  if (world == nullptr) return nullptr;
  // A camera found stays this canvas's camera while it lives and runs; otherwise it is looked up
  // again once per tree version (a miss is tried again before the first frame, while the scene
  // is still being built). Drawing drops a camera that went off (ForgetCamera).
  Camera* cached = cameraRef_.Get();
  if (cached != nullptr && cached->IsActiveAndEnabled()) return cached;
  const std::uint64_t version = world->TreeVersion();
  if (lookedUpAt_ == version && (cached != nullptr || version != 0)) return cached;
  lookedUpAt_ = version;
  Camera* found = nullptr;
  if (camera_.empty())
    if (DrawSurface* d = GetSurface()) found = d->MainCamera();
  if (found == nullptr)
    if (Node* n = world->Find(camera_.empty() ? std::string_view("Main Camera") : std::string_view(camera_)))
      found = n->GetComponent<Camera>();
  cameraRef_ = found ? ComponentRef<Camera>(found, found->GetNode().LifeToken()) : ComponentRef<Camera>();
  return found;
}

void Canvas::SetMode(RenderMode mode) {
  renderMode_ = mode == RenderMode::Overlay ? "overlay" : "camera";
  mode_ = mode == RenderMode::Overlay ? 1 : 0;
}

void Canvas::SetCameraName(std::string name) {
  camera_ = std::move(name);
  ForgetCamera();
}

void Canvas::ForgetCamera() {
  cameraRef_ = {};
  lookedUpAt_ = ~std::uint64_t{0};
  LayoutEpoch::FieldChanged();
}

bool Canvas::CameraStillHolds(const LayoutEpoch& now) const {
  if (fit_.camera == nullptr || now.world != fitAt_.world || now.fieldChanges != fitAt_.fieldChanges ||
      now.screen != fitAt_.screen)
    return false;
  const Camera* cached = cameraRef_.Get();
  if (cached != fit_.camera || !cached->IsActiveAndEnabled()) return false;
  fitAt_ = now;
  return true;
}

const Canvas::Fit& Canvas::FitIn(const LayoutEpoch& now) const {
  if (now.Lasting() && CameraStillHolds(now)) return fit_;
  fitAt_ = now;
  const Camera* camera = GetCamera();
  const RectF view = camera != nullptr ? camera->ScreenRect() : RectF{};
  const std::array<float, 6> inputs{camera != nullptr ? 1.0f : 0.0f, view.w, view.h, referenceResolution_.x,
                                    referenceResolution_.y,          match_};
  fit_.camera = camera;
  if (inputs != fitFor_) {
    fitFor_ = inputs;
    fit_ = Fit{camera, 1.0f, referenceResolution_};
    if (camera != nullptr) {
      if (referenceResolution_.x > 0.0f && referenceResolution_.y > 0.0f && view.w > 0.0f && view.h > 0.0f) {
        // Blend the width and height fits in log space, so 0.5 halves a doubling either way.
        const float byWidth = std::log2(view.w / referenceResolution_.x);
        const float byHeight = std::log2(view.h / referenceResolution_.y);
        fit_.scale = std::exp2(byWidth + (byHeight - byWidth) * match_);
      }
      fit_.size = {view.w / fit_.scale, view.h / fit_.scale};
    }
  }
  fit_.worldPerUnit = camera != nullptr ? fit_.scale / camera->PixelsPerUnit() : 1.0f;
  return fit_;
}

float Canvas::ScaleFactor() const { return CurrentFit().scale; }

Vec2 Canvas::Size() const { return CurrentFit().size; }

float Canvas::WorldUnitsPerUnit() const { return CurrentFit().worldPerUnit; }

void Canvas::SetReferenceResolution(Vec2 resolution) {
  referenceResolution_ = resolution;
  LayoutEpoch::FieldChanged();
}

void Canvas::SetMatch(float match) {
  match_ = match;
  LayoutEpoch::FieldChanged();
}

void Canvas::OnCreate() {
  nested_ = false;
  for (const Node* n = GetNode().Parent(); n && !nested_; n = n->Parent())
    nested_ = n->GetComponent<Canvas>() != nullptr;
  Place();
}

void Canvas::Place() {
  if (nested_) return;
  // The fit holds GetCamera's answer (and asks for it when worked out again).
  const Fit& fit = CurrentFit();
  const Camera* camera = fit.camera;
  if (camera == nullptr) return;
  Node& node = GetNode();
  const float scale = fit.worldPerUnit;
  // Found in place last time, and nothing it depends on has moved since: it still is.
  const std::uint64_t cameraMoves = camera->GetNode().TransformVersion();
  const std::uint64_t nodeMoves = node.TransformVersion();
  if (placed_.camera.Get() == camera && cameraMoves == placed_.cameraMoves && nodeMoves == placed_.nodeMoves &&
      BitCast<std::uint32_t>(scale) == BitCast<std::uint32_t>(placed_.scale))
    return;
  const Vec2 centre = camera->GetNode().WorldPosition();
  const Node* parent = node.Parent();
  if (parent == nullptr) {
    if (node.LocalPosition() != centre) node.SetLocalPosition(centre);
  } else if ((node.WorldPosition() - centre).Length() > 1e-5f) {
    node.SetWorldPosition(centre);
  }
  const Vec2 parentScale = parent ? parent->WorldScale() : Vec2{1.0f, 1.0f};
  const Vec2 local{parentScale.x != 0.0f ? scale / parentScale.x : scale,
                   parentScale.y != 0.0f ? scale / parentScale.y : scale};
  if (node.LocalScale() != local) node.SetLocalScale(local);
  if (node.LocalRotation() != 0.0f && parent == nullptr) node.SetLocalRotation(0.0f);
  // Remembered only when nothing moved, so skipping a later call is exactly a call that does
  // nothing; after a move the next call checks again.
  placed_ = node.TransformVersion() == nodeMoves
                ? Placed{{camera, camera->GetNode().LifeToken()}, cameraMoves, nodeMoves, scale}
                : Placed{};
}

}  // namespace engine
