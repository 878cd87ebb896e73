#include "engine/draw/world_drawable.h"

#include "engine/draw/sorting_layers.h"

namespace engine {

void WorldDrawable::SetSortingLayer(std::string name) {
  sortingLayer_ = std::move(name);
  layerIndex_ = -1;
}

int WorldDrawable::LayerIndex() const {
  if (layerIndex_ < 0) layerIndex_ = SortingLayers::IndexOf(sortingLayer_);
  return layerIndex_;
}

}  // namespace engine
