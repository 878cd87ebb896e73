#pragma once
// A polyline through points given in its node's space, drawn as straight bars of one width
// (aim guides, outlines, debug lines).
//
// Scene file fields: "points" (list of [x, y] in the node's space), "width" (world units, 0.05;
// never thinner than one pixel on screen), "color" ("#FFFFFF"), "loop" (false: true closes the
// line back to its first point), plus "sortingLayer" and "orderInLayer" (see world_drawable.h).
// Cost per frame: one turned quad per segment.
#include <vector>

#include "engine/core/vec2.h"
#include "engine/draw/world_drawable.h"
#include "engine/render/color.h"

namespace engine {

class LineRenderer : public WorldDrawable {
 public:
  [[nodiscard]] const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points) { points_ = std::move(points); }
  // Moves one point; nothing when `index` is out of range.
  void SetPoint(std::size_t index, Vec2 point) {
    if (index < points_.size()) points_[index] = point;
  }
  [[nodiscard]] float Width() const { return width_; }
  void SetWidth(float width) { width_ = width; }
  [[nodiscard]] Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }

  void Paint(const DrawContext& context) override;

 private:
  friend void RegisterDrawTypes(TypeRegistry& registry);
  std::vector<Vec2> points_;
  float width_ = 0.05f;
  Color color_;
  bool loop_ = false;
};

}  // namespace engine
