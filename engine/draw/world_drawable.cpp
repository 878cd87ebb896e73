/*
 * Resolves the layer name on first request; -1 marks it not yet looked up.
 */
#include "engine/draw/world_drawable.h"

#include "engine/draw/sorting_layers.h"

namespace engine {

int WorldDrawable::LayerIndex() const {
  if (layerIndex_ < 0) layerIndex_ = SortingLayers::IndexOf(sortingLayer_);
  return layerIndex_;
}

}  // namespace engine
