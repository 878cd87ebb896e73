#pragma once
// The root of a UI tree. It lays itself over its camera's viewport (never over the letterbox
// bars), scaled so its reference resolution fits the way "match" asks, and lives in world space
// like a classic camera-space canvas: every late frame its node is put at the camera's centre,
// scaled so one reference unit is (camera world height / canvas height) world units. So a UI
// node's world position is in the same space as sprites, and Camera::ScreenToWorld lands on it.
// Canvas space: reference units, origin at the canvas centre, y up.
//
// Scene file fields: "referenceResolution" ([1080, 1920]), "match" (0 fits the width .. 1 fits
// the height; 0.5), "sortingLayer" ("UI"), "sortingOrder" (0), "renderMode" ("camera": drawn
// among sprites by layer and order; "overlay": drawn after every camera), "camera" (name of the
// camera's node; "" for the main camera). Nested canvases are drawn as part of the outer one.
// Cost: the fit is kept for the layout epoch (layout_epoch.h), so a query is a few compares;
// placing the node is a few compares while neither it nor its camera moved.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/vec2.h"
#include "engine/draw/draw_part.h"
#include "engine/draw/layout_epoch.h"
#include "engine/scene/node_ref.h"

namespace engine {

class Camera;
class Node;
class TypeRegistry;

class Canvas : public DrawPart {
 public:
  enum class RenderMode { Camera, Overlay };

  // The outermost active canvas at or above `node`; nullptr when it is not in a canvas.
  [[nodiscard]] static Canvas* Of(const Node& node);

  [[nodiscard]] Vec2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 resolution);
  [[nodiscard]] float Match() const { return match_; }
  void SetMatch(float match);
  [[nodiscard]] int LayerIndex() const { return layerIndex_ >= 0 ? layerIndex_ : ReadLayer(); }
  [[nodiscard]] int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  [[nodiscard]] RenderMode Mode() const {
    return (mode_ >= 0 ? mode_ : ReadMode()) == 1 ? RenderMode::Overlay : RenderMode::Camera;
  }
  // What a scene file's "renderMode" says, from code. Cost: a string assignment.
  void SetMode(RenderMode mode);

  // The camera it belongs to (it may not be drawing yet); nullptr when there is none.
  [[nodiscard]] Camera* GetCamera() const;
  // Looks the camera up again on the next GetCamera (it went off, or another became main).
  void ForgetCamera();
  // What a scene file's "camera" says, from code: the name of the camera's node ("" for the main
  // camera). The camera is looked up again on the next GetCamera.
  void SetCameraName(std::string name);
  // True when it follows whichever camera is the main one.
  [[nodiscard]] bool FollowsMainCamera() const { return camera_.empty(); }
  // Screen pixels per reference unit.
  [[nodiscard]] float ScaleFactor() const;
  // The canvas rectangle in reference units (the camera's viewport over the scale factor).
  [[nodiscard]] Vec2 Size() const;
  // World units per reference unit.
  [[nodiscard]] float WorldUnitsPerUnit() const;
  // Puts the node at its camera's centre with the canvas scale (late frame, and before drawing
  // and hit tests). Cheap when nothing it reads changed since a call that found it in place.
  void Place();
  [[nodiscard]] bool IsNested() const { return nested_; }

  void OnCreate() override;
  void OnLateFrame() override { Place(); }

 private:
  friend void RegisterUiTypes(TypeRegistry& registry);
  friend class RectTransform;  // asks for the fit in the epoch it already has
  // The sorting layer's index and the render mode, read from their names on first use (drawing
  // and hit tests ask for them for every canvas, many times a frame).
  int ReadLayer() const;
  int ReadMode() const;

  Vec2 referenceResolution_{1080.0f, 1920.0f};
  float match_ = 0.5f;
  // How the canvas fits its camera: every rectangle under the canvas asks, many times a frame.
  // Kept for the layout epoch, and past it while only the tree moved on and the camera is still
  // live and running (GetCamera keeps such a camera whatever else changed). Otherwise the camera
  // is asked again, and the scale and size are worked out again only when the viewport or the
  // canvas's own fields changed.
  struct Fit {
    const Camera* camera = nullptr;  // GetCamera()'s answer at the last ask
    float scale = 1.0f;              // screen pixels per reference unit
    Vec2 size;                       // the canvas rectangle in reference units
    float worldPerUnit = 1.0f;       // world units per reference unit
  };
  [[nodiscard]] const Fit& CurrentFit() const { return CurrentFit(LayoutEpoch::Now(GetNode().GetWorld())); }
  [[nodiscard]] const Fit& CurrentFit(const LayoutEpoch& now) const {
    return now.Lasting() && now == fitAt_ ? fit_ : FitIn(now);
  }
  // The fit in a new epoch: still the kept one, or worked out again.
  [[nodiscard]] const Fit& FitIn(const LayoutEpoch& now) const;
  [[nodiscard]] bool CameraStillHolds(const LayoutEpoch& now) const;
  mutable LayoutEpoch fitAt_;  // the epoch fit_ was last asked in
  // What fit_ was worked out from: a camera or none, view width, height, reference width,
  // height, match.
  mutable std::array<float, 6> fitFor_{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
  mutable Fit fit_;
  std::string sortingLayer_ = "UI";
  int sortingOrder_ = 0;
  std::string renderMode_ = "camera";
  std::string camera_;

  // What the last Place that found the node already in place saw.
  struct Placed {
    ComponentRef<const Camera> camera;  // (a freed one's address may come back)
    std::uint64_t cameraMoves = 0;      // the camera node's transform version
    std::uint64_t nodeMoves = 0;        // this node's (its parents' moves and scales count too)
    float scale = 0.0f;
  };
  Placed placed_;

  mutable int layerIndex_ = -1;
  mutable int mode_ = -1;
  bool nested_ = false;
  mutable ComponentRef<Camera> cameraRef_;
  mutable std::uint64_t lookedUpAt_ = ~std::uint64_t{0};
};

}  // namespace engine
