#pragma once
// Base of the parts drawn in world space among each other (sprites, particle bursts, lines):
// they sort by sorting layer (see sorting_layers.h), then order in layer, then tree order.
// Scene file fields (on every such part): "sortingLayer" ("Default"), "orderInLayer" (0).
// Cost: the layer name is looked up once, the first time the part is sorted.
#include <string>

#include "engine/draw/draw_part.h"

namespace engine {

class TypeRegistry;

class WorldDrawable : public DrawPart {
 public:
  [[nodiscard]] const std::string& SortingLayer() const { return sortingLayer_; }
  [[nodiscard]] int OrderInLayer() const { return orderInLayer_; }
  void SetOrderInLayer(int order) { orderInLayer_ = order; }
  // Draw position of the sorting layer (0 backmost).
  [[nodiscard]] int LayerIndex() const;

 protected:
  friend void RegisterDrawTypes(TypeRegistry& registry);
  std::string sortingLayer_ = "Default";
  int orderInLayer_ = 0;

 private:
  mutable int layerIndex_ = -1;
};

}  // namespace engine
